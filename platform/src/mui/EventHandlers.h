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

}  // namespace sim::detail
