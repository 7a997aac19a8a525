#pragma once

// A window's event handler nodes: MUIM_Window_AddEventHandler inserts by
// priority (higher first, after nodes of equal priority),
// MUIM_Window_RemEventHandler removes. Adding a node twice, removing one that
// is not there, and nodes left when the window closes are recorded as
// "handler".

#include <vector>

#include <libraries/mui.h>

namespace sim::detail {

// The window's handling of the two methods; true when the method was one.
bool eventHandlerMethod(Object *window, Msg msg, IPTR &result);
// At close or disposal: removes the nodes still installed and records each.
void dropEventHandlers(Object *window);
// The nodes in delivery order.
std::vector<struct MUI_EventHandlerNode *> eventHandlersOf(Object *window);
// One raw key (a release is the code | 0x80) through the window's nodes
// that take IDCMP_RAWKEY, by priority, until one eats it; true when one
// did. The caller sends a key no node eats on to the window's keyboard
// control (desktop/KeyboardControl.h) and checks that the window is
// open and its application awake.
bool deliverRawKey(Object *window, UWORD code, UWORD qualifier);

}  // namespace sim::detail
