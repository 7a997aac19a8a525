/*
 * Writes window attributes through set, each setter returning the window for chaining, and defines
 * the notifier's step that takes a window as its target.
 */
#include "MUI/Window.hpp"

#include "MUI/Notifier.hpp"

namespace MUI {

Window& Window::setID(const AOS::Identifier& id)
{
    set(MUIA_Window_ID, id.id);
    return *this;
}

Window& Window::setRootObject(Object* root)
{
    set(MUIA_Window_RootObject, root);
    return *this;
}

Window& Window::setScreenTitle(const std::string& title)
{
    set(MUIA_Window_ScreenTitle, title);
    return *this;
}

Window& Window::setTitle(const std::string& title)
{
    set(MUIA_Window_Title, title);
    return *this;
}

Window& Window::setActiveObject(Object* object)
{
    set(MUIA_Window_ActiveObject, object);
    return *this;
}

// The special value stands in place of an object pointer, so it is written as a LONG.
Window& Window::setActiveObjectNext()
{
    set(MUIA_Window_ActiveObject, static_cast<LONG>(MUIV_Window_ActiveObject_Next));
    return *this;
}

Window& Window::setDisableKeys(ULONG mask)
{
    set(MUIA_Window_DisableKeys, mask);
    return *this;
}

// Only asks for opening: the window may stay closed, which isOpen() tells afterwards.
Window& Window::Open()
{
    set(MUIA_Window_Open, true);
    return *this;
}

Window& Window::Close()
{
    set(MUIA_Window_Open, false);
    return *this;
}

// Pairs a copy of the notifier with the target's raw object.
WindowNotifyDestination Notifier::to(const Window& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
