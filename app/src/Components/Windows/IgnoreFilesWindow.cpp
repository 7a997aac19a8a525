#include "Components/Windows/IgnoreFilesWindow.hpp"

#include "AOS/FileUtils.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int Title = 234;          // "Ignore File (add to .gitignore)..."
constexpr int Info = 235;           // "File(s) to add to .gitignore"
constexpr int ButtonLabel = 236;    // "_Ignore Files"
constexpr int Updated = 66;         // ".gitignore updated"
constexpr int UpdateFailed = 9;     // ".gitignore update failed!"
}  // namespace

IgnoreFilesWindow::IgnoreFilesWindow()
    : ListWindowRoot(WindowIds::IgnoreFiles, Text::Labels[Title], Text::Labels[Info], Text::Labels[ButtonLabel])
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
