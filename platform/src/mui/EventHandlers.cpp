/*
 * Keeps the event handler nodes of each window and sends raw keys through them. The window's add
 * and remove methods arrive in eventHandlerMethod and change a per-window vector held in delivery
 * order, which deliverRawKey then walks until a node eats the key. The nodes belong to the callers
 * and are stored as bare pointers, so a node must stay valid while it is installed. Misuse is
 * recorded as an error and does not stop the program.
 */
#include "mui/EventHandlers.h"

#include <algorithm>
#include <map>
#include <string>

#include <clib/alib_protos.h>
#include <intuition/intuition.h>

#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

std::map<Object *, std::vector<struct MUI_EventHandlerNode *>> &nodesByWindow()
{
    static std::map<Object *, std::vector<struct MUI_EventHandlerNode *>> nodes;
    return nodes;
}

void add(Object *window, struct MUI_EventHandlerNode *node)
{
    auto &nodes = nodesByWindow()[window];
    if (std::find(nodes.begin(), nodes.end(), node) != nodes.end()) {
        recordError("handler", "event handler node added twice", node->ehn_Object);
        return;
    }
    // Inserting before the first node of strictly lower priority puts equals in order of arrival:
    // with priorities 5, 0 and -1 installed, a new 0 goes between the old 0 and -1. If none is
    // lower, the node goes to the end.
    auto at = std::find_if(nodes.begin(), nodes.end(), [node](const struct MUI_EventHandlerNode *n) {
        return n->ehn_Priority < node->ehn_Priority;
    });
    nodes.insert(at, node);
}

void remove(Object *window, struct MUI_EventHandlerNode *node)
{
    auto found = nodesByWindow().find(window);
    if (found != nodesByWindow().end()) {
        auto &nodes = found->second;
        auto at = std::find(nodes.begin(), nodes.end(), node);
        if (at != nodes.end()) {
            nodes.erase(at);
            return;
        }
    }
    recordError("handler", "event handler node removed but not installed", node->ehn_Object);
}

}  // namespace

// A null node is accepted and ignored, with the method still reported as handled. For other
// methods result is left untouched, so the caller can go on with its own dispatch.
bool eventHandlerMethod(Object *window, Msg msg, IPTR &result)
{
    const IPTR *words = reinterpret_cast<const IPTR *>(msg);
    auto *node = reinterpret_cast<struct MUI_EventHandlerNode *>(words[1]);
    switch (msg->MethodID) {
    case MUIM_Window_AddEventHandler:
        if (node) {
            add(window, node);
        }
        result = 0;
        return true;
    case MUIM_Window_RemEventHandler:
        if (node) {
            remove(window, node);
        }
        result = 0;
        return true;
    default:
        return false;
    }
}

void dropEventHandlers(Object *window)
{
    auto found = nodesByWindow().find(window);
    if (found == nodesByWindow().end()) {
        return;
    }
    for (const struct MUI_EventHandlerNode *node : found->second) {
        recordError("handler", "event handler node left installed when the window closed", node->ehn_Object);
    }
    // Dropping the entry also keeps a later window at the same address from inheriting these
    // nodes.
    nodesByWindow().erase(found);
}

std::vector<struct MUI_EventHandlerNode *> eventHandlersOf(Object *window)
{
    auto found = nodesByWindow().find(window);
    return found == nodesByWindow().end() ? std::vector<struct MUI_EventHandlerNode *>{} : found->second;
}

bool deliverRawKey(Object *window, UWORD code, UWORD qualifier)
{
    struct IntuiMessage imsg {};
    imsg.Class = IDCMP_RAWKEY;
    imsg.Code = code;
    imsg.Qualifier = qualifier;
    imsg.IDCMPWindow = windowRecord(window);
    // A handler may add or remove nodes (its own or others') while the key
    // travels: walk a copy and skip the nodes gone meanwhile.
    for (struct MUI_EventHandlerNode *node : eventHandlersOf(window)) {
        const auto now = eventHandlersOf(window);
        // The presence test must come first: a node that is gone may have been freed by its owner,
        // so its pointer may be compared but not followed. The list is fetched anew for each node
        // because the previous handler may have changed it.
        if (std::find(now.begin(), now.end(), node) == now.end() || !(node->ehn_Events & IDCMP_RAWKEY)) {
            continue;
        }
        IPTR words[] = {MUIM_HandleEvent, reinterpret_cast<IPTR>(&imsg), static_cast<IPTR>(MUIKEY_NONE)};
        // With a class given, the method starts at that class's dispatcher, so a subclass of the
        // object does not see it first; otherwise it goes through the object's own class.
        const IPTR result = node->ehn_Class ? CoerceMethodA(node->ehn_Class, node->ehn_Object, reinterpret_cast<Msg>(words))
                                            : DoMethodA(node->ehn_Object, reinterpret_cast<Msg>(words));
        if (result & MUI_EventHandlerRC_Eat) {
            return true;
        }
    }
    return false;
}

}  // namespace sim::detail
