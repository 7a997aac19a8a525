/*
 * Ties a window's contents to the repository they were filled for. Once bind has copied the
 * current repository, a change to another one closes the window, and actingRepository logs an
 * error and returns null instead of acting on the wrong one. Without a binding, actingRepository
 * returns whatever is current.
 */
#include "Components/RepositoryBinding.hpp"

#include <string>

#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/WindowRoot.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"

namespace Components {

namespace {

// The output-log line of an action refused because the window's contents
// belong to another repository.
const std::string OtherRepositoryError =
    "Nothing done: the window was filled for repository {} ({}), which is no longer current.";

// Compares paths, not addresses: the bound repository is a copy, so its address differs from that
// of the manager's entry.
bool sameRepository(const Repository& one, const Repository& other)
{
    return FileUtils::addPathSeparator(one.path) == FileUtils::addPathSeparator(other.path);
}

}  // namespace

RepositoryBinding::RepositoryBinding(const WindowRoot& window) : window(window) {}

RepositoryBinding::~RepositoryBinding()
{
    if (subscribed) {
        EventBus::instance().unsubscribe(this);
    }
}

const Repository& RepositoryBinding::bind()
{
    bound = RepositoryManagerCore::instance().getCurrent();
    // A window may bind again each time it is filled; the flag keeps it to one subscription.
    if (!subscribed) {
        EventBus::instance().subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(this));
        subscribed = true;
    }
    return *bound;
}

void RepositoryBinding::follow()
{
    if (RepositoryManagerCore::instance().current() != nullptr) {
        bind();
    } else {
        // The subscription stays, but onEvent does nothing while no repository is bound.
        bound.reset();
    }
}

// Reads the bound copy directly, so callers must first check that there is one.
bool RepositoryBinding::isBoundCurrent() const
{
    const Repository* current = RepositoryManagerCore::instance().current();
    return current != nullptr && sameRepository(*current, *bound);
}

const Repository* RepositoryBinding::actingRepository() const
{
    if (!bound) {
        return &RepositoryManagerCore::instance().getCurrent();
    }
    if (isBoundCurrent()) {
        return &*bound;
    }
    EventBus::instance().publish(
        EventId::LogError,
        StringEventArgument(safeFormat(OtherRepositoryError, bound->name, FileUtils::addPathSeparator(bound->path)),
                            true));
    closeWindow();
    return nullptr;
}

void RepositoryBinding::onEvent(int eventId)
{
    if (eventId == EventId::CurrentRepositoryChanged && bound && !isBoundCurrent()) {
        closeWindow();
    }
}

void RepositoryBinding::closeWindow() const
{
    MUI::Window shown = window.root();
    if (shown.isOpen()) {
        shown.Close();
    }
}

}  // namespace Components
