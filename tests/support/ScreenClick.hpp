#pragma once

// A person's click on a box the program listed: at its centre, once the
// screen shows the box's window there. The program lists a pop-over as
// soon as it maps it; a click the moment before the server shows it would
// go to what lies below.

#include <gtest/gtest.h>

#include "DesktopWaits.hpp"
#include "ScreenBoxes.hpp"
#include "WaitUntil.hpp"
#include "XServer.hpp"

inline bool clickShown(const XServer& x, const ScreenBox* box)
{
    if (!box) return false;
    const int cx = box->centreX(), cy = box->centreY();
    if (!waitUntil([&] { return x.windowAt(cx, cy) == box->xid; }, desktopwaits::StepMs)) {
        ADD_FAILURE() << "the screen shows window " << x.windowAt(cx, cy) << " at " << cx << "," << cy
                      << ", not the box's " << box->xid;
        return false;
    }
    return x.click(cx, cy);
}
