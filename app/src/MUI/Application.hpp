#pragma once

#include <string>
#include <vector>

#include "MUI/Menustrip.hpp"
#include "MUI/Notify.hpp"
#include "MUI/Window.hpp"

namespace MUI {

// Application.mui: the root of the object tree; it owns the windows and the
// menu strip, returns ids to the run loop and can be put to sleep.
class Application : public Notify {
public:
    static constexpr const char* className = MUIC_Application;

    using Notify::Notify;

    std::string getTitle() const { return get<std::string>(MUIA_Application_Title); }
    std::string getVersion() const { return get<std::string>(MUIA_Application_Version); }
    std::string getCopyright() const { return get<std::string>(MUIA_Application_Copyright); }
    std::string getAuthor() const { return get<std::string>(MUIA_Application_Author); }
    std::string getDescription() const { return get<std::string>(MUIA_Application_Description); }
    std::string getBase() const { return get<std::string>(MUIA_Application_Base); }
    bool isSleeping() const { return get<bool>(MUIA_Application_Sleep); }

    // The menu strip as an object, or (getMenustrip<MUI::Menustrip>()) as
    // its wrapper, which throws when the application has none.
    template <typename T = Object*>
    T getMenustrip() const
    {
        if constexpr (std::is_same_v<T, Object*>) {
            return get<Object*>(MUIA_Application_Menustrip);
        } else {
            return T(get<Object*>(MUIA_Application_Menustrip));
        }
    }

    // The stored state: MUIM_Application_Load / Save with -1.
    Application& Load();
    Application& Save();
    Application& sleep();
    Application& wakeUp();
    // The application's windows, in list order.
    std::vector<Window> windows() const;

    // One pass of the input method: the next return id, or 0; signals gets
    // the mask to wait for (0 while more input is pending).
    ULONG NewInput(ULONG* signals) const;
    Application& ReturnID(ULONG id);
    Application& AboutMUI(Object* window);
};

}  // namespace MUI
