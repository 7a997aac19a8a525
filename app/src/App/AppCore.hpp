#pragma once

#include <exec/ports.h>
#include <exec/types.h>

#include "AOS/OpenURLBaseScope.hpp"
#include "AOS/TempFilesScope.hpp"
#include "App/AppEventMonitor.hpp"
#include "Components/Bottom/BottomPanel.hpp"
#include "Components/Bottom/StatusBar.hpp"
#include "Components/Diff/FileDiffView.hpp"
#include "Components/Main/AppWindow.hpp"
#include "Components/Main/Application.hpp"
#include "Components/History/HistoryView.hpp"
#include "Components/SideBar/LeftSideBar.hpp"
#include "Components/Stash/View.hpp"
#include "Components/ToolBar/TopNavBar.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/Floattext.hpp"
#include "MUI/Group.hpp"

// The process-wide application core: the library scopes the GUI needs, every
// component of the main window, the window's layout, the main window and the
// application object. The members are declared in construction order:
// muimaster.library is open before the first MUI object and until the last
// component that disposes one is gone, the components exist before the
// groups holding their objects, and every window exists before the
// application object that collects them.
//
// The MUI objects belong to the application object, which the run takes
// over and disposes; the core keeps plain wrappers and does not use them
// after run() has returned.
class AppCore {
public:
    // Built on first use (by main or an AppCoreAccessor operation) and
    // destroyed at program exit.
    static AppCore& instance()
    {
        static AppCore core;
        return core;
    }

    AppCore();
    ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // Runs the program until the user quits and the quit guard agrees.
    // Catches nothing.
    void run();
    // The menu commands of the application as a whole; false for an id left
    // to the event bus. Catches nothing.
    bool handleReturnId(ULONG id);
    // True when quitting must be refused now; the user has been told why.
    bool isBusy() const;

    Components::AppWindow& mainWindow() { return appWindow; }
    OpenURLBaseScope& openUrlLibrary() { return openUrl; }

private:
    void inputLoop(MsgPort* servicePort);
    void openWebPage(ULONG id);
    // The project page and the tutorials: both are the README.
    void openProgramPage();
    void runRepositoryCommand(ULONG id);
    void publishBranch();
    // Tells the user when openurl.library is missing; true when it is open.
    bool urlLibraryOpen() const;
    void openInBrowser(const std::string& url) const;

    TempFilesScope tempFiles;
    MuiMasterBaseScope muiMaster;
    OpenURLBaseScope openUrl;
    AppEventMonitor eventMonitor;
    Components::TopNavBar topNavBar;
    Components::FileDiffView fileDiffView;
    Components::Stash::View stashView;
    Components::HistoryView historyView;
    MUI::Group contentPages;
    MUI::Floattext welcomeText;
    MUI::Group rightSide;
    MUI::Group rightPages;
    Components::LeftSideBar leftSideBar;
    Components::BottomPanel bottomPanel;
    Components::StatusBar statusBar;
    Components::AppWindow appWindow;
    Components::Application application;
};
