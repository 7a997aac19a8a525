#pragma once

#include <string>
#include <vector>

#include <intuition/classusr.h>

#include "Components/RepositoryBinding.hpp"
#include "Components/Root.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// The base of every secondary window. A window builds its MUI window in its
// constructor and returns it from root(). additionalWindows holds the
// windows it makes and keeps as its own (its template pickers); the window
// registry gives them to the application after the window's own object. The
// application disposes every window, so the list owns nothing.
class WindowRoot : public Root<MUI::Window> {
public:
    // Opening an open window and closing a closed one set the attribute
    // again.
    void Open();
    void Close();

    const std::vector<Object*>& getAdditionalWindows() const { return additionalWindows; }
    // What the window gives the application: its own window, then the
    // additional ones in order.
    std::vector<Object*> windowObjects() const;

    // A label standing beside a string gadget in a two-column layout: the
    // text with the string gadget's frame, phantom horizontally, weight 0.
    static MUI::Text StringLabel(const std::string& label);

    // The repository the window's action works on (RepositoryBinding).
    const Repository* actingRepository() const { return repositoryBinding.actingRepository(); }

protected:
    WindowRoot() : repositoryBinding(*this) {}
    ~WindowRoot() = default;

    std::vector<Object*> additionalWindows;
    // The repository a window that fills itself from the current one acts
    // on: bind when filling, ask actingRepository() in the action.
    RepositoryBinding repositoryBinding;
};

}  // namespace Components
