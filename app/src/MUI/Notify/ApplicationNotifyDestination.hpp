#pragma once

#include "MUI/Notify/NotifyDestination.hpp"

namespace MUI {

// The application as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class ApplicationNotifyDestination : public NotifyDestination {
public:
    using NotifyDestination::NotifyDestination;

    // MUIM_Application_AboutMUI with the reference window.
    ApplicationNotifyDestination& AboutMUI(Object* window)
    {
        install({MUIM_Application_AboutMUI, reinterpret_cast<IPTR>(window)});
        return *this;
    }
    // Returns the quit id (-1) to the application.
    ApplicationNotifyDestination& Quit()
    {
        install({MUIM_Application_ReturnID, static_cast<IPTR>(static_cast<SIPTR>(MUIV_Application_ReturnID_Quit))});
        return *this;
    }
    ApplicationNotifyDestination& ReturnID(ULONG id)
    {
        install({MUIM_Application_ReturnID, id});
        return *this;
    }
};

}  // namespace MUI
