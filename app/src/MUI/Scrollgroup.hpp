#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// Its contents with scroll bars.
class Scrollgroup : public Group {
public:
    static constexpr const char* className = MUIC_Scrollgroup;

    using Group::Group;
};

}  // namespace MUI
