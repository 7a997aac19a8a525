#include "Components/Windows/IgnoreFilesWindow.hpp"

#include "AOS/FileUtils.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int IgnoreFilesTitle = 234;          // "Ignore File (add to .gitignore)..."
constexpr int IgnoreFilesInfo = 235;           // "File(s) to add to .gitignore"
constexpr int IgnoreFilesButtonLabel = 236;    // "_Ignore Files"
constexpr int Updated = 66;         // ".gitignore updated"
constexpr int UpdateFailed = 9;     // ".gitignore update failed!"
}  // namespace

IgnoreFilesWindow::IgnoreFilesWindow()
    : ListWindowRoot(WindowIds::IgnoreFiles, Text::Labels[IgnoreFilesTitle], Text::Labels[IgnoreFilesInfo], Text::Labels[IgnoreFilesButtonLabel])
{
}

void IgnoreFilesWindow::apply()
{
    const Repository* repository = actingRepository();
    if (repository == nullptr) {
        return;
    }
    EventBus& bus = EventBus::instance();
    if (FileUtils::appendPathsToGitIgnore(FileUtils::addPathSeparator(repository->path), items())) {
        bus.publish(EventId::LogInfo, StringEventArgument(Text::Messages[Updated], true));
        bus.publish(EventId::Refresh);
    } else {
        bus.publish(EventId::LogError, StringEventArgument(Text::Errors[UpdateFailed], true));
    }
}

}  // namespace Components
