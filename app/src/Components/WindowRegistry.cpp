#include "Components/WindowRegistry.hpp"

#include <memory>

namespace {

// The registry lives in a function-local holder so that test programs can
// drop it between applications; the program builds it once and keeps it
// until exit.
std::unique_ptr<WindowRegistry>& holder()
{
    static std::unique_ptr<WindowRegistry> registry;
    return registry;
}

}  // namespace

WindowRegistry& WindowRegistry::instance()
{
    // A constructor that throws leaves the holder empty: the next use tries
    // again.
    auto& registry = holder();
    if (!registry) {
        registry = std::make_unique<WindowRegistry>();
    }
    return *registry;
}

bool WindowRegistry::built()
{
    return holder() != nullptr;
}

void WindowRegistry::reset()
{
    holder().reset();
}

WindowRegistry::WindowRegistry()
    : roots{&about,          &whatIsNew,    &addLocalRepository, &createNewRepository, &scanForLocalRepositories,
            &cloneRepository, &switchBranch, &createBranch,       &createBranchFrom,    &renameBranch,
            &deleteBranch,   &gitHelp,      &stashAll,           &stash,               &gitConfig,
            &repositorySettings, &appSettings, &ignoreFiles,     &saveOutputLog}
{
    for (const Components::WindowRoot* window : roots) {
        for (Object* object : window->windowObjects()) {
            muiWindows.push_back(object);
        }
    }
}
