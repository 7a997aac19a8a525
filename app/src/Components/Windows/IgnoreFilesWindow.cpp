/*
 * Supplies the texts and the action for a list dialog that adds its items to .gitignore. The base
 * class calls apply on the button click, and the result goes to reportGitIgnoreUpdate.
 */
#include "Components/Windows/IgnoreFilesWindow.hpp"

#include "AOS/FileUtils.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/GitIgnoreUpdate.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int IgnoreFilesTitle = 234;          // "Ignore File (add to .gitignore)..."
constexpr int IgnoreFilesInfo = 235;           // "File(s) to add to .gitignore"
constexpr int IgnoreFilesButtonLabel = 236;    // "_Ignore Files"
}  // namespace

IgnoreFilesWindow::IgnoreFilesWindow()
    : ListWindowRoot(WindowIds::IgnoreFiles, Text::Labels[IgnoreFilesTitle], Text::Labels[IgnoreFilesInfo], Text::Labels[IgnoreFilesButtonLabel])
{
}

void IgnoreFilesWindow::apply()
{
    const Repository* repository = actingRepository();
    // Without a repository nothing is written or logged, yet the base still closes the window once
    // apply returns.
    if (repository == nullptr) {
        return;
    }
    std::string reason;
    // The call fills reason, so it must finish before the report reads it.
    const bool appended =
        FileUtils::appendPathsToGitIgnore(FileUtils::addPathSeparator(repository->path), items(), reason);
    reportGitIgnoreUpdate(appended, reason);
}

}  // namespace Components
