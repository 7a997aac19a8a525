#include <standin/desktop.h>

#include <algorithm>
#include <cmath>

#include <libraries/asl.h>
#include <libraries/mui_terminal.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "desktop/ListMarking.h"
#include "desktop/ScrollbarDrag.h"
#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"
#include "render/EditState.h"
#include "render/Layout.h"
#include "render/Measure.h"
#include "render/Paint.h"
#include "render/TextArea.h"

namespace sim::desktop {

using namespace detail;

namespace {

constexpr LONG kWheelLines = 3;

// A person's click may not reach an object the driver refuses; the refusal
// is what the person sees (nothing happens).
void act(const Result &) {}

void scrollListSidewaysTo(Object *list, LONG pixel)
{
    const ListData *d = listData(list);
    if (d) {
        scrollListSideways(list, pixel - d->leftPixel);
    }
}

void placeCursor(Object *obj, LONG x, LONG y, bool extend)
{
    const bool editor = isA(obj, MUIC_TextEditor);
    const std::string text = readText(obj, editor ? MUIA_TextEditor_Contents : MUIA_String_Contents);
    const std::size_t at = editor ? editorIndexAt(obj, x, y) : stringIndexAt(obj, x, y);
    EditCursor c = editCursor(obj, text);
    c.cursor = at;
    if (!extend) {
        c.anchor = at;
    }
    setEditCursor(obj, text, c);
    // A drag past the box's top or bottom scrolls the view after the cursor.
    if (editor) {
        keepEditorCursorInView(obj);
    } else if (isMultiLineString(obj)) {
        keepTextAreaCursorInView(obj);
    }
}

// A multi-line string's scroll bar, when it shows one at the point.
bool onTextAreaBar(Object *obj, LONG x)
{
    if (!isMultiLineString(obj) || !textAreaScrolls(obj)) {
        return false;
    }
    const AreaData *a = areaData(obj);
    return x >= a->left + a->width - insetsOf(obj).right - kScrollbarSize;
}

// Scrolls a multi-line string so that the bar's point shows the share of
// its rows there, in the middle of its view.
void scrollTextAreaTo(Object *obj, LONG y)
{
    const AreaData *a = areaData(obj);
    const Insets in = insetsOf(obj);
    const double barH = std::max(LONG {1}, a->height - in.top - in.bottom);
    const long total = rowCount(readText(obj, MUIA_String_Contents));
    const long shown = textAreaRowsInView(obj);
    setTextAreaTopRow(obj, static_cast<long>((y - a->top - in.top) / barH * total) - shown / 2);
}

// held.index of a multi-line string whose scroll bar is being dragged.
constexpr LONG kTextAreaBar = -2;

bool isPopaslButton(Object *obj)
{
    Object *parent = parentOf(obj);
    return parent && isA(parent, MUIC_Popasl) &&
           reinterpret_cast<Object *>(readAttr(parent, MUIA_Popstring_Button)) == obj;
}

// A press on a gadget of the cycle chain makes it the active object, as
// Tab would (the frame moves there); strings, lists and the terminal take
// the keys by their own press.
void activateChained(Object *window, const PointerTarget &t)
{
    switch (t.kind) {
    case TargetKind::Button:
    case TargetKind::Toggle:
    case TargetKind::Cycle:
    case TargetKind::Radio:
    case TargetKind::Slider:
    case TargetKind::Tab:
        break;
    default:
        return;
    }
    if (t.object && !isDisposed(t.object) && low32(readAttr(t.object, MUIA_CycleChain)) != 0 &&
        reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject)) != t.object &&
        Inspector().reachable(t.object)) {
        act(Driver().focus(t.object));
    }
}

}  // namespace

namespace {

// The row a drag over a list has reached: above or below the rows in
// view, the row beyond them (the list scrolls on to it); past the last
// row, the last.
LONG dragRowAt(Object *list, LONG y)
{
    const LONG row = listRowAt(list, y);
    if (row >= 0) {
        return row;
    }
    const ListData *d = listData(list);
    const AreaData *a = areaData(list);
    const LONG n = static_cast<LONG>(d->entries.size());
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    if (y < a->top + insetsOf(list).top) {
        return std::max(LONG {0}, listRowAtPixel(list, top) - 1);
    }
    return std::min(n - 1, listRowAtPixel(list, top + d->visibleRows * MUIV_List_LineHeight));
}

}  // namespace

void PointerInput::press(LONG x, LONG y, int clicks, bool shift, bool control)
{
    Driver driver;
    const PointerTarget t = pointerTarget(window, x, y);
    activateChained(window, t);
    held = PointerTarget {};
    pressedButton = false;
    lastX = x;
    lastY = y;
    pressY = y;
    marking = false;
    dragged = false;
    switch (t.kind) {
    case TargetKind::Button:
        pressedButton = static_cast<bool>(driver.press(t.object));
        held = t;
        break;
    case TargetKind::Toggle:
        act(driver.click(t.object));
        break;
    case TargetKind::String:
        if (Inspector().reachable(t.object)) {
            if (onTextAreaBar(t.object, x)) {
                scrollTextAreaTo(t.object, y);
                held = {t.kind, t.object, kTextAreaBar};
                break;
            }
            if (isA(t.object, MUIC_String)) {
                act(driver.click(t.object));
            } else {
                act(driver.focus(t.object));
            }
            placeCursor(t.object, x, y, shift);
            held = t;
        }
        break;
    case TargetKind::Cycle:
        held = t;
        backwards = shift;
        break;
    case TargetKind::ListRow:
        if (t.index >= 0) {
            // The list takes the keyboard (cursor keys move its row).
            if (reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject)) != t.object) {
                act(driver.focus(t.object));
            }
            pressListRow(t.object, t.index, clicks, shift, control);
            held = t;
            // A plain press starts a range that a drag over the rows marks.
            marking = clicks < 2 && !shift && !control && dragMarksRows(t.object);
        }
        break;
    case TargetKind::ListScrollbar:
        act(driver.scrollTo(t.object, t.index));
        held = t;
        break;
    case TargetKind::ListSideBar:
        if (Inspector().reachable(t.object)) {
            scrollListSidewaysTo(t.object, t.index);
            held = t;
        }
        break;
    case TargetKind::Tab:
        act(driver.clickTab(t.object, t.index));
        break;
    case TargetKind::Balance:
        if (Inspector().reachable(t.object)) {
            held = t;
        }
        break;
    case TargetKind::Radio:
        act(driver.chooseRadio(t.object, t.index));
        break;
    case TargetKind::Slider:
        act(driver.setValue(t.object, t.index));
        held = t;
        break;
    case TargetKind::Scrollbar:
        if (driver.moveScrollbar(t.object, t.index)) {
            // The drag goes on from where the press put the knob.
            held = {t.kind, t.object, low32(readAttr(t.object, MUIA_Prop_First))};
        }
        break;
    case TargetKind::Terminal:
        if (Inspector().reachable(t.object)) {
            // The terminal takes the keys; the click names its cell.
            if (reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject)) != t.object) {
                act(driver.focus(t.object));
            }
            const AreaData *a = areaData(t.object);
            const Insets in = insetsOf(t.object);
            const LONG cellW = std::max(LONG {1}, fontTextWidth(MUIV_Font_Fixed, "M"));
            const LONG cellH = std::max(LONG {1}, fontLineHeight(MUIV_Font_Fixed));
            act(driver.clickTerminal(t.object, (x - a->left - in.left) / cellW + 1, (y - a->top - in.top) / cellH + 1));
        }
        break;
    case TargetKind::None:
        break;
    }
}

void PointerInput::motion(LONG x, LONG y)
{
    Driver driver;
    switch (held.kind) {
    case TargetKind::Balance: {
        // The divider follows the pointer: the last point is moved on only
        // as far as the divider went, so that past a neighbour's limit the
        // pointer must come back to where the divider stopped.
        Object *group = parentOf(held.object);
        const bool horiz = group && isHorizontal(group);
        const LONG delta = horiz ? x - lastX : y - lastY;
        if (delta != 0) {
            const AreaData *a = areaData(held.object);
            const LONG was = horiz ? a->left : a->top;
            act(Renderer().dragBalance(held.object, delta));
            (horiz ? lastX : lastY) += (horiz ? a->left : a->top) - was;
        }
        return;
    }
    case TargetKind::String:
        if (held.index == kTextAreaBar) {
            scrollTextAreaTo(held.object, y);
        } else {
            placeCursor(held.object, x, y, true);
        }
        break;
    case TargetKind::Slider: {
        const PointerTarget t = pointerTarget(window, x, y);
        if (t.kind == TargetKind::Slider && t.object == held.object) {
            act(driver.setValue(held.object, t.index));
        }
        break;
    }
    case TargetKind::Scrollbar:
        // Wherever the pointer goes sideways, the knob follows it up and down.
        act(driver.moveScrollbar(held.object, scrollbarFirstDragged(held.object, held.index, y - pressY)));
        break;
    case TargetKind::ListSideBar:
        // A list's bars follow the pointer wherever it goes until the
        // release, past the list's ends and out of the window.
        if (!isDisposed(held.object) && Inspector().reachable(held.object)) {
            scrollListSidewaysTo(held.object, listSideBarPixelAt(held.object, x));
        }
        break;
    case TargetKind::ListScrollbar:
        if (!isDisposed(held.object)) {
            act(driver.scrollTo(held.object, listBarPixelAt(held.object, y)));
        }
        break;
    case TargetKind::ListRow:
        if (marking && !isDisposed(held.object)) {
            const LONG row = dragRowAt(held.object, y);
            if (row != held.index || dragged) {
                dragged = true;
                dragListMarks(held.object, held.index, row);
            }
        }
        break;
    default:
        break;
    }
    lastX = x;
    lastY = y;
}

void PointerInput::release(LONG x, LONG y)
{
    Driver driver;
    const PointerTarget t = pointerTarget(window, x, y);
    const PointerTarget was = held;
    held = PointerTarget {};
    marking = false;
    dragged = false;
    switch (was.kind) {
    case TargetKind::Button:
        if (!pressedButton) {
            break;
        }
        pressedButton = false;
        if (t.object == was.object) {
            // The click; a pop-string's button also opens its requester.
            if (driver.release(was.object) && isPopaslButton(was.object)) {
                act(driver.openFileRequester(parentOf(was.object)));
            }
        } else if (areaData(was.object) && !isDisposed(was.object)) {
            // Let go elsewhere: no click. The pressed look ends without the
            // Pressed change that counts as one.
            storeQuietly(was.object, MUIA_Pressed, FALSE);
            setAsUser(was.object, MUIA_Selected, FALSE);
        }
        break;
    case TargetKind::Cycle:
        if (t.object == was.object) {
            act(backwards ? driver.chooseCycle(was.object, MUIV_Cycle_Active_Prev) : driver.click(was.object));
        }
        break;
    case TargetKind::ListRow:
        // A row dragged onto another row of a sortable list moves there.
        if (t.kind == TargetKind::ListRow && t.object == was.object && t.index >= 0 && t.index != was.index &&
            readAttr(was.object, MUIA_List_DragSortable) == 1) {
            act(driver.drag(was.object, was.index, t.index));
        }
        break;
    default:
        break;
    }
}

void PointerInput::cancel()
{
    if (held.kind == TargetKind::Button && pressedButton && !isDisposed(held.object)) {
        storeQuietly(held.object, MUIA_Pressed, FALSE);
        setAsUser(held.object, MUIA_Selected, FALSE);
    }
    held = PointerTarget {};
    pressedButton = false;
    marking = false;
    dragged = false;
}

void PointerInput::wheel(LONG x, LONG y, double lines)
{
    Object *target = scrollTargetAt(window, x, y);
    if (!target) {
        return;
    }
    wheelRest += lines;
    const LONG whole = static_cast<LONG>(std::trunc(wheelRest));
    if (whole == 0) {
        return;
    }
    wheelRest -= whole;
    // Refused as the driver's scrollTo is (asleep, disabled).
    if (!Inspector().reachable(target)) {
        return;
    }
    if (isA(target, MUIC_List)) {
        const LONG top = low32(readAttr(target, MUIA_List_TopPixel));
        act(Driver().scrollTo(target, std::max(LONG {0}, top + whole * kWheelLines * MUIV_List_LineHeight)));
    } else if (isA(target, MUIC_TextEditor)) {
        scrollEditor(target, whole * kWheelLines);
    } else if (isMultiLineString(target)) {
        scrollTextArea(target, whole * kWheelLines);
    } else if (isA(target, MUIC_Scrollgroup)) {
        scrollGroupBy(target, 0, whole * kWheelLines * MUIV_List_LineHeight);
    } else if (isA(target, MUIC_Scrollbar)) {
        act(Driver().moveScrollbar(target, low32(readAttr(target, MUIA_Prop_First)) + whole * kWheelLines));
    } else if (isA(target, MUIC_PowerTerm)) {
        // The gadget's own scrolling, a line at a time: up shows older lines.
        for (LONG i = 0; i < std::abs(whole) * kWheelLines; ++i) {
            DoMethod(target, MUIM_Terminal_Scroll, whole < 0 ? -1 : 1, 0);
        }
    }
}

void PointerInput::wheelSideways(LONG x, LONG y, double lines)
{
    Object *target = scrollTargetAt(window, x, y);
    if (!target) {
        return;
    }
    sidewaysRest += lines;
    const LONG whole = static_cast<LONG>(std::trunc(sidewaysRest));
    if (whole == 0) {
        return;
    }
    sidewaysRest -= whole;
    if (Inspector().reachable(target) && isA(target, MUIC_List)) {
        scrollListSideways(target, whole * kWheelLines * MUIV_List_LineHeight);
    } else if (Inspector().reachable(target) && isA(target, MUIC_Scrollgroup)) {
        scrollGroupBy(target, whole * kWheelLines * MUIV_List_LineHeight, 0);
    }
}

}  // namespace sim::desktop
