#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// Radio.mui: one of several entries, all shown.
class Radio : public Group {
public:
    static constexpr const char* className = MUIC_Radio;

    using Group::Group;

    LONG getActive() const { return get<LONG>(MUIA_Radio_Active); }
    Radio& setActive(ULONG active);
};

}  // namespace MUI
