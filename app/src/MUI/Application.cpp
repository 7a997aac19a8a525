/*
 * Wraps the application object's methods for the run loop: loading and saving state, sleeping,
 * input and return ids. Most calls return the application itself, so that they chain.
 */
#include "MUI/Application.hpp"

#include <exec/lists.h>

#include "MUI/Core/MuiObject.hpp"
#include "MUI/Notifier.hpp"

namespace MUI {

Application& Application::Load()
{
    DoMethod(muiObject, MUIM_Application_Load, static_cast<LONG>(-1));
    return *this;
}

Application& Application::Save()
{
    DoMethod(muiObject, MUIM_Application_Save, static_cast<LONG>(-1));
    return *this;
}

Application& Application::sleep()
{
    set(MUIA_Application_Sleep, true);
    return *this;
}

Application& Application::wakeUp()
{
    set(MUIA_Application_Sleep, false);
    return *this;
}

std::vector<Window> Application::windows() const
{
    std::vector<Window> result;
    // The list stays MUI's own; the loop below only reads it.
    auto* list = get<::List*>(MUIA_Application_WindowList);
    // Not IsListEmpty: its "struct List" would name MUI::List here.
    if (list == nullptr || reinterpret_cast<::List*>(list->lh_TailPred) == list) {
        // An empty exec list's lh_TailPred points back at its header, so no list and an empty list
        // both give an empty vector.
        return result;
    }
    APTR state = list->lh_Head;
    while (auto* object = static_cast<Object*>(NextObject(&state))) {
        // Objects of other classes are skipped, not wrapped.
        if (isInstanceOf(object, Window::className)) {
            result.emplace_back(object);
        }
    }
    return result;
}

ULONG Application::NewInput(ULONG* signals) const
{
    return static_cast<ULONG>(DoMethod(muiObject, MUIM_Application_NewInput, signals));
}

// MUI queues the id, and a later NewInput returns it.
Application& Application::ReturnID(ULONG id)
{
    DoMethod(muiObject, MUIM_Application_ReturnID, id);
    return *this;
}

Application& Application::AboutMUI(Object* window)
{
    DoMethod(muiObject, MUIM_Application_AboutMUI, window);
    return *this;
}

ApplicationNotifyDestination Notifier::to(const Application& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
