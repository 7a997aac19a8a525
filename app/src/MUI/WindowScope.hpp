#pragma once

#include "MUI/Window.hpp"

namespace MUI {

// The window is open while the scope lives. The wrapper must outlive the
// scope.
class WindowScope {
public:
    // Throws std::runtime_error when the window stays closed.
    explicit WindowScope(Window& window);
    ~WindowScope();
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    Window* window;
};

}  // namespace MUI
