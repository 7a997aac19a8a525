#pragma once

#include <vector>

#include <intuition/classusr.h>

#include "Components/WindowRoot.hpp"
#include "Components/Windows/AboutWindow.hpp"
#include "Components/Windows/AddLocalRepositoryWindow.hpp"
#include "Components/Windows/AppSettingsWindow.hpp"
#include "Components/Windows/CloneRepositoryWindow.hpp"
#include "Components/Windows/CreateBranchFromWindow.hpp"
#include "Components/Windows/CreateBranchWindow.hpp"
#include "Components/Windows/CreateNewRepositoryWindow.hpp"
#include "Components/Windows/DeleteBranchWindow.hpp"
#include "Components/Windows/GitConfigWindow.hpp"
#include "Components/Windows/GitHelpWindow.hpp"
#include "Components/Windows/IgnoreFilesWindow.hpp"
#include "Components/Windows/RenameBranchWindow.hpp"
#include "Components/Windows/RepositorySettingsWindow.hpp"
#include "Components/Windows/SaveOutputLogWindow.hpp"
#include "Components/Windows/ScanForLocalRepositoriesWindow.hpp"
#include "Components/Stash/StashAllWindow.hpp"
#include "Components/Stash/StashWindow.hpp"
#include "Components/Windows/SwitchBranchWindow.hpp"
#include "Components/Windows/WhatIsNewWindow.hpp"

// The one owner of every secondary window. Built once, before the
// application object, which takes over the MUI windows (windows()); after
// that the windows are only opened and closed. Users reach a window as a
// member.
class WindowRegistry {
public:
    // Built on first use.
    static WindowRegistry& instance();

    WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    // The MUI windows belong to the application by then, which disposes
    // them; only the components go.
    ~WindowRegistry() = default;

    // Every window's own MUI window followed by the windows it owns, in the
    // order of the window list (22 entries).
    const std::vector<Object*>& windows() const { return muiWindows; }
    // The 19 windows in the order the application receives them.
    const std::vector<Components::WindowRoot*>& windowList() const { return roots; }

    // For test programs that run many applications in one process: whether
    // the registry is built, and dropping it (after its MUI windows were
    // disposed) so that the next use builds it again. The program never
    // calls these.
    static bool built();
    static void reset();

    Components::AboutWindow about;
    Components::WhatIsNewWindow whatIsNew;
    Components::AddLocalRepositoryWindow addLocalRepository;
    Components::CreateNewRepositoryWindow createNewRepository;
    Components::CloneRepositoryWindow cloneRepository;
    Components::ScanForLocalRepositoriesWindow scanForLocalRepositories;
    Components::SwitchBranchWindow switchBranch;
    Components::CreateBranchWindow createBranch;
    Components::CreateBranchFromWindow createBranchFrom;
    Components::RenameBranchWindow renameBranch;
    Components::DeleteBranchWindow deleteBranch;
    Components::GitHelpWindow gitHelp;
    Components::StashAllWindow stashAll;
    Components::StashWindow stash;
    Components::GitConfigWindow gitConfig;
    Components::RepositorySettingsWindow repositorySettings;
    Components::AppSettingsWindow appSettings;
    Components::IgnoreFilesWindow ignoreFiles;
    Components::SaveOutputLogWindow saveOutputLog;

private:
    std::vector<Components::WindowRoot*> roots;
    std::vector<Object*> muiWindows;
};
