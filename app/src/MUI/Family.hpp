#pragma once

#include "MUI/Notify.hpp"

namespace MUI {

// Family.mui: an ordered list of children (menus, menu items).
class Family : public Notify {
public:
    static constexpr const char* className = MUIC_Family;

    using Notify::Notify;

    // Links the child directly after the predecessor.
    Family& Insert(const Root& child, const Root& predecessor);
    // Unlinks the child without disposing it.
    Family& Remove(const Root& child);
};

}  // namespace MUI
