/*
 * Opens a window on construction and closes it on destruction.
 */
#include "MUI/WindowScope.hpp"

#include <stdexcept>
#include <string>

namespace MUI {

WindowScope::WindowScope(Window& window)
    : window(&window)
{
    window.Open();
    // Open() reports nothing, so the state is read back. After a throw here the destructor does
    // not run.
    if (!window.isOpen()) {
        throw std::runtime_error(std::string("MUI::WindowScope::WindowScope(MUI::Window&)") +
                                 ", failed to open window!");
    }
}

WindowScope::~WindowScope()
{
    window->Close();
}

}  // namespace MUI
