#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// Popasl.mui: a string gadget with a button that opens a file or drawer
// requester. Active is true while the requester is open.
class Popasl : public Group {
public:
    static constexpr const char* className = MUIC_Popasl;

    using Group::Group;

    bool getActive() const { return get<bool>(MUIA_Popasl_Active); }
    Hook* getStartHook() const { return get<Hook*>(MUIA_Popasl_StartHook); }
    Hook* getStopHook() const { return get<Hook*>(MUIA_Popasl_StopHook); }
    ULONG getType() const { return get<ULONG>(MUIA_Popasl_Type); }

    Popasl& setStartHook(Hook* hook);
    Popasl& setStopHook(Hook* hook);
};

}  // namespace MUI
