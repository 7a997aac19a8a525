#pragma once

// A person's pointer on a scroll bar (Scrollbar.mui): a press on the knob
// grabs it where it is, a press on the track brings the knob's middle to
// the point, and a drag moves the knob as far as the pointer moved. The
// knob's geometry is the one the renderer paints.

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::desktop {

// The first entry a press at the window's y shows.
LONG scrollbarFirstAtPress(Object *scrollbar, LONG y);

// The first entry after the pointer moved dy pixels from a press that
// showed `firstAtPress`.
LONG scrollbarFirstDragged(Object *scrollbar, LONG firstAtPress, LONG dy);

// A list's own bars: the pixel that puts the share of the rows at the
// window's y (the vertical bar) or x (the bar below rows that scroll
// sideways) at the top or left edge, the view's middle on the point. The
// point may lie anywhere (a drag goes on outside the list): beyond the bar's
// ends it gives the list's ends.
LONG listBarPixelAt(Object *list, LONG y);
LONG listSideBarPixelAt(Object *list, LONG x);

}  // namespace sim::desktop
