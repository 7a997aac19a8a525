#pragma once

// Acts on the toolkit's objects as a user would, for tests and renderers.
// Every action is refused, changing nothing, when a user could not reach
// the object (no application, closed window, hidden, disabled, sleeping
// application) or when the action does not fit the class.

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim {

struct Result {
    bool ok = true;
    std::string reason;
    explicit operator bool() const { return ok; }
    static Result done() { return {}; }
    static Result refused(std::string why) { return {false, std::move(why)}; }
};

class Driver {
public:
    // The input mode's click: release-verify presses and releases, toggle
    // flips Selected; a string is pressed, released and focused.
    Result click(Object *obj);
    Result press(Object *obj);
    Result release(Object *obj);
    // One contents set per character, or one set in all.
    Result type(Object *string, const std::string &text);
    Result setText(Object *string, const std::string &text);
    // Geometry: the box the object's Left/Top/Width/Height report.
    void setBox(Object *obj, LONG left, LONG top, LONG width, LONG height);
    // The next n MUI_NewObjectA(name) ("new"), MUI_CreateCustomClass(super)
    // ("customclass") or MUIM_Setup of objects of class name ("setup") fail.
    void failNext(const std::string &what, const std::string &name, int n = 1);
};

}  // namespace sim
