/*
 * Turns a pointer's window coordinate into a scroll position: an entry for a Scrollbar object, a
 * pixel for a list's own bars. The scrollbar functions build a fresh Track from the object's
 * layout and attributes on every call, so nothing is kept between press and drag. The results are
 * only returned; setting them is the caller's part.
 */
#include "desktop/ScrollbarDrag.h"

#include <algorithm>
#include <cmath>

#include <libraries/mui.h>

#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"
#include "render/Layout.h"
#include "render/Paint.h"

namespace sim::desktop {

using namespace detail;

namespace {

struct Track {
    double top = 0;     // window y of the track's start
    double length = 1;  // pixels
    LONG first = 0, shown = 0, total = 0;
    ScrollKnob knob;

    explicit Track(Object *bar)
    {
        const AreaData *a = areaData(bar);
        const Insets in = insetsOf(bar);
        top = a->top + in.top;
        length = std::max(LONG {1}, a->height - in.top - in.bottom);
        first = low32(readAttr(bar, MUIA_Prop_First));
        shown = low32(readAttr(bar, MUIA_Prop_Visible));
        total = low32(readAttr(bar, MUIA_Prop_Entries));
        knob = scrollKnob(length, first, shown, total);
    }

    // Entries per pixel of the knob's travel; 0 when it cannot travel.
    double entriesPerPixel() const
    {
        // With a length of 100, a knob of 20, 180 entries and 20 shown, 160 entries over 80 pixels
        // give 2 per pixel.
        const double travel = length - knob.length;
        return travel > 0 && total > shown ? (total - shown) / travel : 0;
    }
};

}  // namespace

LONG scrollbarFirstAtPress(Object *scrollbar, LONG y)
{
    const Track t(scrollbar);
    const double at = y - t.top;
    // A press on the knob must not move it, so the current first entry comes back unchanged.
    if (at >= t.knob.position && at < t.knob.position + t.knob.length) {
        return t.first;
    }
    return static_cast<LONG>(std::lround((at - t.knob.length / 2) * t.entriesPerPixel()));
}

LONG scrollbarFirstDragged(Object *scrollbar, LONG firstAtPress, LONG dy)
{
    const Track t(scrollbar);
    // dy counts from the press, not from the last motion, so rounding errors don't add up over a
    // drag.
    return firstAtPress + static_cast<LONG>(std::lround(dy * t.entriesPerPixel()));
}

LONG listBarPixelAt(Object *list, LONG y)
{
    const AreaData *a = areaData(list);
    const ListData *d = listData(list);
    if (!a || !d) {
        return 0;
    }
    const Insets in = insetsOf(list);
    const LONG barTop = a->top + in.top;
    // At least 1, as the share below divides by it.
    const LONG barH = std::max(LONG {1}, a->height - in.top - in.bottom);
    const LONG total = listTotalPixel(list);
    const LONG shown = d->visibleRows * MUIV_List_LineHeight;
    const double share = std::clamp(static_cast<double>(y - barTop) / barH, 0.0, 1.0);
    // With 1000 pixels in total and 200 shown, a point halfway down gives 500 - 100 = 400; near
    // the top the difference turns negative and becomes 0.
    return std::max(LONG {0}, static_cast<LONG>(share * total) - shown / 2);
}

LONG listSideBarPixelAt(Object *list, LONG x)
{
    const AreaData *a = areaData(list);
    const ListData *d = listData(list);
    if (!a || !d) {
        return 0;
    }
    const Insets in = insetsOf(list);
    const LONG rowsLeft = a->left + in.left;
    const LONG rowsW = a->width - in.left - in.right - (hasListScroller(list) ? kScrollbarSize : 0);
    // Rows narrower than the view count as wide as the view.
    const LONG total = std::max(d->rowsWidth, rowsW);
    const double share = std::clamp(static_cast<double>(x - rowsLeft) / std::max(LONG {1}, rowsW), 0.0, 1.0);
    return std::max(LONG {0}, static_cast<LONG>(share * total) - rowsW / 2);
}

}  // namespace sim::desktop
