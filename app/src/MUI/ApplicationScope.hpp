#pragma once

#include "MUI/Application.hpp"
#include "MUI/ObjectScope.hpp"

namespace MUI {

// Owns the application object for the run: stores it in the context and
// loads its stored state; at the end saves the state, then disposes the
// whole tree.
class ApplicationScope : public ObjectScope {
public:
    // Throws std::runtime_error for a null object.
    explicit ApplicationScope(const Application& application);
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;
};

}  // namespace MUI
