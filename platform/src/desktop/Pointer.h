#pragma once

// A person's mouse on one window, turned into the driver's actions. Works on
// the layout alone (no display), so every mapping is tested headless; the
// desktop host feeds it GTK's events. Actions the driver refuses (a disabled
// object, a sleeping application) change nothing.

#include <exec/types.h>
#include <intuition/classusr.h>

#include "desktop/Hit.h"

namespace sim::desktop {

class PointerInput {
public:
    explicit PointerInput(Object *window) : window(window) {}

    // The left button: `clicks` 2 is the second press of a double click.
    void press(LONG x, LONG y, int clicks, bool shift = false);
    void motion(LONG x, LONG y);
    void release(LONG x, LONG y);
    // The wheel: `lines` positive scrolls down.
    void wheel(LONG x, LONG y, double lines);
    // The pointer left the window or the press was taken away (a grab).
    void cancel();

    // Whether a press is being held (a button, a drag).
    bool holding() const { return held.kind != TargetKind::None; }

private:
    Object *window;
    PointerTarget held;  // what the press went to
    LONG lastX = 0, lastY = 0;
    bool pressedButton = false;
    double wheelRest = 0;
};

}  // namespace sim::desktop
