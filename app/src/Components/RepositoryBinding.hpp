#pragma once

#include <optional>

#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/Repository.hpp"
#include "MUI/Window.hpp"

namespace Components {

class WindowRoot;

// Ties a window's contents to the repository they were read from. A window
// that fills its lists or fields from the current repository binds to it;
// while it is open and another repository becomes current, it closes
// without acting, and its action asks actingRepository() for the
// repository to work on, which refuses once the bound repository is no
// longer current.
class RepositoryBinding : public EventHandler {
public:
    explicit RepositoryBinding(const WindowRoot& window);
    RepositoryBinding(const RepositoryBinding&) = delete;
    RepositoryBinding& operator=(const RepositoryBinding&) = delete;
    ~RepositoryBinding();

    // Binds to the current repository and returns it; throws without one
    // (RepositoryManagerCore::getCurrent).
    const Repository& bind();
    // Binds to the current repository, or forgets the binding while none
    // is current.
    void follow();

    // The repository the window's action works on: the bound one while it
    // is still current (a window that never bound takes the current one;
    // throws without one). Null when another repository (or none) became
    // current: an error line then names the repository the window was
    // opened for, and the window closes.
    const Repository* actingRepository() const;

    void onEvent(int eventId) override;

private:
    bool isBoundCurrent() const;
    void closeWindow() const;

    const WindowRoot& window;
    std::optional<Repository> bound;
    bool subscribed = false;
};

}  // namespace Components
