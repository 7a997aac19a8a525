#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// Cycle.mui: one of several entries, advanced by a click.
class Cycle : public Group {
public:
    static constexpr const char* className = MUIC_Cycle;

    using Group::Group;

    LONG getActive() const { return get<LONG>(MUIA_Cycle_Active); }
    Cycle& setActive(LONG active);
    Cycle& setActive(ULONG active);
    // A NULL-ended array the class keeps: it must outlive the object.
    Cycle& setEntries(const char* const* entries);

    Cycle& Next() { return setActive(static_cast<LONG>(MUIV_Cycle_Active_Next)); }
    Cycle& Previous() { return setActive(static_cast<LONG>(MUIV_Cycle_Active_Prev)); }
};

}  // namespace MUI
