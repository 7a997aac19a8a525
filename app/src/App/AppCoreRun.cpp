// The run: preparation, the input loop, the quit guard and the teardown.

#include <iostream>
#include <optional>
#include <string>

#include <dos/dos.h>
#include <libraries/mui.h>
#include <proto/exec.h>

#include "AOS/Dos/LockScope.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "App/AppCore.hpp"
#include "App/ShellStartCommand.hpp"
#include "App/TemporaryDrawerReport.hpp"
#include "App/UnreadableFilesReport.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowRegistry.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/ApplicationScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/WindowScope.hpp"
#include "Shell/ConsoleMountScope.hpp"
#include "Shell/ShellService.hpp"

// Last: system() runs its line through the DOS shell.
#include <dos/shellcmd.h>

namespace {

constexpr ULONG QuitId = static_cast<ULONG>(MUIV_Application_ReturnID_Quit);
constexpr ULONG FirstCommandId = 1000;

// When the current repository's directory is gone, the repository stops
// being current and the returned text tells the user where it was last
// seen; otherwise the text is empty.
std::string checkCurrentRepository()
{
    RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    if (repositories.current() == nullptr) {
        return {};
    }
    const Repository repository = repositories.getCurrent();
    const std::string path = FileUtils::addPathSeparator(repository.path);
    // Only whether it is there: its entries are not read.
    const AOS::Dos::LockScope lock(path, false, AOS::Dos::LockScope::Contents::Unread);
    if (lock.lock != 0 && lock.examined) {
        return {};
    }
    repositories.setCurrent(nullptr);
    const std::string message = safeFormat(Text::Errors[16], literalText(repository.name), literalText(path));
    std::cout << message << std::endl;
    return message;
}

void dumpWindows(const MUI::Application& application)
{
    std::cout << "*appobject = " << static_cast<const void*>(application.object()) << std::endl;
    std::cout << "registered window objects:" << std::endl;
    for (const MUI::Window& window : application.windows()) {
        std::cout << "*object = " << static_cast<const void*>(window.object())
                  << " id=" << window.getID().toString() << std::endl;
    }
}

// The list (the current repository among it) is saved while the window is
// there to say that it could not be; the list's own save at the very end
// has nothing left to change.
void saveRepositoryList(const Components::AbstractRoot& application)
{
    if (!RepositoryManagerCore::instance().Save()) {
        Components::reportListSave(application);
    }
}

}  // namespace

void AppCore::run()
{
    const ConsoleMountScope console;
    const std::string message = checkCurrentRepository();

    const CustomClassesLifeTimeScope customClasses;
    const MUI::ApplicationScope applicationScope(application.root());

    // Outside mock mode this logs git's version at every start.
    Git::ServiceManager().version();

    reportUnreadableFiles(application);
    reportTemporaryDrawer(application);

    if (RepositoryManagerCore::instance().current() == nullptr) {
        if (!message.empty()) {
            messageRequest(application, message);
        } else {
            EventBus::instance().publish(EventId::LogInfo, StringEventArgument("Current repository not set!", true));
        }
    }

    EventBus::instance().publish(EventId::AppStarted);
    // The views have asked what they show: whatever ran ahead and was not
    // asked ends here, before anything the user does can change the
    // repository under it.
    Git::ServiceManager().endAhead();
    dumpWindows(application.root());

    MUI::Window mainWindow = appWindow.root();
    const MUI::WindowScope openWindow(mainWindow);

    inputLoop(console.servicePort);
    saveRepositoryList(application);
}

void AppCore::inputLoop(MsgPort* servicePort)
{
    const MUI::Application& app = application.root();
    ULONG received = 0;
    bool shellStarted = false;
    for (;;) {
        ULONG waitSet = received;
        const ULONG id = app.NewInput(&waitSet);
        // The Shell page's shell starts once the window has had its first
        // pass (laid out and drawn), so that its start does not share the
        // processor with the window's first showing. "run" detaches it at
        // once; its result is not examined.
        if (!shellStarted) {
            shellStarted = true;
            if (servicePort != nullptr) {
                system(shellStartCommand(reinterpret_cast<IPTR>(servicePort)).c_str());
            }
        }
        if (id == QuitId) {
            if (!isBusy()) {
                return;
            }
        } else if (id >= FirstCommandId) {
            if (!handleReturnId(id)) {
                EventBus::instance().publish(static_cast<int>(id));
            }
        }
        if (waitSet == 0) {
            continue;
        }
        if (servicePort != nullptr) {
            waitSet |= ShellService_HandleSignals(servicePort, received);
        }
        received = Wait(waitSet | SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D);
        // Ctrl-D only wakes the loop.
        if ((received & SIGBREAKF_CTRL_C) != 0 && !isBusy()) {
            return;
        }
    }
}

bool AppCore::isBusy() const
{
    const WindowRegistry& windows = WindowRegistry::instance();
    const bool requesterOpen = windows.addLocalRepository.isPopaslActive() ||
                               windows.createNewRepository.isPopaslActive() ||
                               windows.cloneRepository.isPopaslActive() || windows.appSettings.isPopaslActive() ||
                               windows.scanForLocalRepositories.isPopaslActive() ||
                               windows.saveOutputLog.isPopaslActive();
    if (!requesterOpen) {
        return false;
    }
    messageRequest(application, Text::Errors[6]);
    return true;
}
