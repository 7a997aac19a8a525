#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// A group of tabbed pages; only a notification target.
class Register : public Group {
public:
    static constexpr const char* className = "Register.mui";

    using Group::Group;
};

}  // namespace MUI
