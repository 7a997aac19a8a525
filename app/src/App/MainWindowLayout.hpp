#pragma once

#include <initializer_list>

#include <intuition/classusr.h>

#include "MUI/Group.hpp"

namespace Components {
class BottomPanel;
class LeftSideBar;
class StatusBar;
}  // namespace Components

// The groups of the main window's layout.
namespace MainWindowLayout {

// A page group of the objects, in page order; a null object adds no page.
MUI::Group pageGroup(std::initializer_list<Object*> pages);

// The main window's root group: the left side bar beside the right pages
// over the bottom panel, each pair with a balance between, and the status
// bar below everything.
MUI::Group rootGroup(const Components::LeftSideBar& leftSideBar, const MUI::Group& rightPages,
                     const Components::BottomPanel& bottomPanel, const Components::StatusBar& statusBar);

}  // namespace MainWindowLayout
