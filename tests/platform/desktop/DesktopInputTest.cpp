// A person's mouse and keyboard on a window, mapped to the toolkit's input
// on the layout alone: no display is needed.

#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <intuition/intuition.h>
#include <libraries/mui_terminal.h>
#include <standin/desktop.h>

#include "../render/RenderFixture.h"

namespace {

using sim::desktop::KeyEvent;
using sim::desktop::KeyName;
using sim::desktop::KeyRoute;
using sim::desktop::PointerInput;
using sim::desktop::TargetKind;

// Adds to the render fixture what the input tests share: points worked out from laid-out boxes,
// and key events built by hand. The boxes are read anew on each call, so a point is right for the
// layout and scroll position of that moment and has to be fetched again after either changes.
class DesktopInputTest : public RenderTest {
protected:
    struct Point {
        LONG x, y;
    };
    Point centre(Object *obj)
    {
        const sim::Box b = inspector.box(obj);
        return {b.left + b.width / 2, b.top + b.height / 2};
    }
    // The window's y of a list row's middle.
    LONG rowY(Object *list, LONG row)
    {
        const sim::Box b = inspector.box(list);
        // The rows start 2 pixels below the list's top. Row 3 of an unscrolled list thus has its
        // middle at 2 + 3 line heights + half a line; with the list scrolled down three rows the
        // same call gives 2 + half a line, the place of the first row in view.
        return b.top + 2 + row * MUIV_List_LineHeight + MUIV_List_LineHeight / 2 - getLong(list, MUIA_List_TopPixel);
    }
    void click(PointerInput &pointer, Object *obj, int clicks = 1)
    {
        const Point p = centre(obj);
        pointer.press(p.x, p.y, clicks);
        pointer.release(p.x, p.y);
    }
    // Queues return id 7 each time the attribute takes the value.
    void countOn(Object *obj, ULONG attr, IPTR value)
    {
        // The 2 is the number of values that follow it for the target: the method and its
        // argument. The id is read back with driver.takeReturnIds, which the tests also use to
        // empty the queue between steps.
        DoMethod(obj, MUIM_Notify, attr, value, app, 2, MUIM_Application_ReturnID, 7);
    }
    static KeyEvent key(KeyName name, bool shift = false, bool control = false)
    {
        KeyEvent k;
        k.name = name;
        k.shift = shift;
        k.control = control;
        return k;
    }
    // The text is one character as its bytes, so a character of several bytes goes into a single
    // event.
    static KeyEvent character(const std::string &text, bool control = false)
    {
        KeyEvent k;
        k.name = KeyName::Character;
        k.text = text;
        k.control = control;
        return k;
    }
    // Makes one event per byte, so it suits single-byte characters only. Send others whole through
    // character().
    void typeKeys(const std::string &text)
    {
        for (char c : text) {
            sim::desktop::keyPressed(window, character(std::string(1, c)));
        }
    }
    std::string contents(Object *string) { return inspector.text(string); }
};

TEST_F(DesktopInputTest, PointsFindTheObjectAndWhatAPressActsOn)
{
    Object *label = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "inside");
    // Built by hand instead of with MUI_MakeObject, so that the button has a child of its own for
    // the pointer to hit.
    Object *button = MUI_NewObject(MUIC_Group, MUIA_InputMode, MUIV_InputMode_RelVerify, MUIA_Frame, MUIV_Frame_Button,
                                   MUIA_Group_Child, label);
    Object *toggle = MUI_MakeObject(MUIO_Checkmark, nullptr);
    Object *string = MUI_NewObject(MUIC_String);
    static const char *entries[] = {"A", "B", nullptr};
    Object *cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, entries);
    Object *list = textList(20);
    Object *plain = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "plain");
    open({button, toggle, string, cycle, list, plain});
    rootSize(renderer.limits(root).maxWidth, 400);  // as wide as the check mark lets the column be

    struct Case {
        const char *name;
        Object *at;
        TargetKind kind;
        Object *object;
    };
    for (const Case &c : std::vector<Case> {
             {"a text inside a button clicks the button", label, TargetKind::Button, button},
             {"a check mark", toggle, TargetKind::Toggle, toggle},
             {"a string", string, TargetKind::String, string},
             {"a cycle", cycle, TargetKind::Cycle, cycle},
             {"a list's row", list, TargetKind::ListRow, list},
             {"a text without input mode", plain, TargetKind::None, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        const Point p = centre(c.at);
        // Two different questions are asked of one point. objectAt names the innermost object,
        // here the label, while pointerTarget names what a press would act on, here the button
        // around it. For the plain text the first still finds the object and the second finds
        // nothing.
        EXPECT_EQ(sim::desktop::objectAt(window, p.x, p.y), c.at);
        const sim::desktop::PointerTarget t = sim::desktop::pointerTarget(window, p.x, p.y);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.object, c.object);
    }
    EXPECT_EQ(sim::desktop::objectAt(window, 1, 1), nullptr) << "the window's margin";

    // A cycle gadget steps on the release, back with Shift.
    PointerInput pointer(window);
    // The active entry is read between press and release, since the step belongs to the release: 0
    // while held, 1 after it. The fourth argument of press is Shift, which brings the entry back
    // to 0.
    const Point c = centre(cycle);
    pointer.press(c.x, c.y, 1);
    EXPECT_EQ(get(cycle, MUIA_Cycle_Active), 0u);
    pointer.release(c.x, c.y);
    EXPECT_EQ(get(cycle, MUIA_Cycle_Active), 1u);
    pointer.press(c.x, c.y, 1, true);
    pointer.release(c.x, c.y);
    EXPECT_EQ(get(cycle, MUIA_Cycle_Active), 0u);

    const sim::Box b = inspector.box(list);
    EXPECT_EQ(sim::desktop::listRowAt(list, rowY(list, 3)), 3);
    // At the height of row 3, but 4 pixels inside the right edge: across one row it is x that
    // decides between the row and the bar.
    EXPECT_EQ(sim::desktop::pointerTarget(window, b.left + b.width - 4, rowY(list, 3)).kind, TargetKind::ListScrollbar);
}

TEST_F(DesktopInputTest, AButtonClicksOnlyWhenReleasedOverIt)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    Object *other = rect();
    open({button, other});
    rootSize(200, 100);
    // Waits for Pressed to fall back to FALSE, so the id marks a finished click and not the start
    // of one.
    countOn(button, MUIA_Pressed, FALSE);
    PointerInput pointer(window);

    const Point p = centre(button);
    pointer.press(p.x, p.y, 1);
    EXPECT_EQ(get(button, MUIA_Selected), 1u);
    EXPECT_EQ(get(button, MUIA_Pressed), 1u);
    // Over the button, the release lets Pressed fall and the notification queues its 7 once.
    pointer.release(p.x, p.y);
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {7});

    pointer.press(p.x, p.y, 1);
    // Pressed falls back to 0 here as well, yet no id may come. A release away from the button
    // therefore has to clear the state without setting off the notification that a click sets off.
    const Point away = centre(other);
    pointer.release(away.x, away.y);
    EXPECT_TRUE(driver.takeReturnIds(app).empty()) << "let go elsewhere: no click";
    EXPECT_EQ(get(button, MUIA_Selected), 0u);
    EXPECT_EQ(get(button, MUIA_Pressed), 0u);

    // A sleeping application takes no clicks; a disabled button neither.
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    click(pointer, button);
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    SetAttrs(button, MUIA_Disabled, TRUE);
    click(pointer, button);
    // The queue was emptied before the sleeping click, so this one check covers both that click
    // and the one on the disabled button.
    EXPECT_TRUE(driver.takeReturnIds(app).empty());
    EXPECT_EQ(get(button, MUIA_Selected), 0u);
}

TEST_F(DesktopInputTest, ListRowsClickDoubleClickWheelAndDrag)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_DragSortable, TRUE);
    for (int i = 0; i < 40; ++i) {
        // The string made here is gone after this statement. The list's string construct hook
        // keeps a copy of its own for the row.
        DoMethod(list, MUIM_List_InsertSingle, ("Row " + std::to_string(i)).c_str(), MUIV_List_Insert_Bottom);
    }
    open({list});
    // Ten rows and 2 pixels above and below them. With 40 rows in the list there is room to
    // scroll.
    rootSize(200, 10 * MUIV_List_LineHeight + 4);
    countOn(list, MUIA_List_DoubleClick, TRUE);
    PointerInput pointer(window);
    const LONG x = centre(list).x;

    pointer.press(x, rowY(list, 2), 1);
    pointer.release(x, rowY(list, 2));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 2);
    EXPECT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), list) << "the list takes the keys";
    // The last argument is the click count, which the caller supplies. The ids are read only after
    // both clicks, so a single 7 also shows that the first click did not count as a double one.
    pointer.press(x, rowY(list, 2), 2);
    pointer.release(x, rowY(list, 2));
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {7});

    // A positive turn moves towards the end of the list. From 0, one notch gives a top of three
    // line heights, and rowY(list, 3) then points at the first row in view.
    pointer.wheel(x, rowY(list, 0), 1.0);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 3 * MUIV_List_LineHeight) << "three rows a notch";
    EXPECT_EQ(sim::desktop::listRowAt(list, rowY(list, 3)), 3) << "rows follow the scrolled view";
    // Five notches back would be 15 rows, but only three lie above the view, so the top stops at
    // 0.
    pointer.wheel(x, rowY(list, 3), -5.0);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0) << "clamped at the top";

    // Row 1 dragged onto row 4 moves there and becomes active.
    pointer.press(x, rowY(list, 1), 1);
    pointer.motion(x, rowY(list, 4));
    pointer.release(x, rowY(list, 4));
    // Taking Row 1 out moves rows 2 to 4 up by one, so the order becomes 0, 2, 3, 4, 1, 5 and Row
    // 1 stands at index 4.
    EXPECT_EQ(inspector.rows(list)[4][0], "Row 1");
    EXPECT_EQ(getLong(list, MUIA_List_Active), 4);
}

// A pop-up menu opened with no pointer to place it shows at what it belongs
// to: a list's active row while it is in view, else the object's box, the
// window's top-left for the window itself.
TEST_F(DesktopInputTest, APopupWithoutThePointerIsAnchoredAtItsOwner)
{
    Object *list = textList(40);
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    open({button, list});
    rootSize(200, 10 * MUIV_List_LineHeight + 40);
    const sim::Box lb = inspector.box(list);
    const sim::Box bb = inspector.box(button);
    EXPECT_EQ(sim::desktop::popupAnchor(window, button), bb);
    EXPECT_EQ(sim::desktop::popupAnchor(window, window), (sim::Box {0, 0, 1, 1}));
    EXPECT_EQ(sim::desktop::popupAnchor(window, list), lb) << "no active row";

    SetAttrs(list, MUIA_List_Active, 3, TAG_DONE);
    const sim::Box row = sim::desktop::popupAnchor(window, list);
    // rowY gives the row's middle, so half a line less is its top edge: the list's top + 2 + three
    // line heights. The sides are only checked to lie within the list, as the row is narrower than
    // the box by an amount the test does not fix.
    EXPECT_EQ(row.top, rowY(list, 3) - MUIV_List_LineHeight / 2);
    EXPECT_EQ(row.height, MUIV_List_LineHeight);
    EXPECT_GE(row.left, lb.left);
    EXPECT_LE(row.left + row.width, lb.left + lb.width);
    // Twenty rows down, row 3 lies 17 rows above the view. The anchor goes back to the whole
    // list's box, although the row is still the active one.
    SetAttrs(list, MUIA_List_TopPixel, 20 * MUIV_List_LineHeight, TAG_DONE);
    EXPECT_EQ(sim::desktop::popupAnchor(window, list), lb) << "the active row scrolled out of view";
}

// Multi-selection as the desktop has it: Control with a click toggles a
// mark, Shift with a click marks the range from the row picked before, a
// drag marks the rows passed over, Shift with the cursor keys extends the
// range; a plain click or cursor key leaves one row. NextSelected (what
// the program acts on) yields the rows marked.
TEST_F(DesktopInputTest, ListRowsAreMarkedWithQualifiersADragAndShiftedKeys)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_MultiSelect,
                                 MUIV_List_MultiSelect_Default);
    Object *single = textList(10);
    for (int i = 0; i < 40; ++i) {
        DoMethod(list, MUIM_List_InsertSingle, ("Row " + std::to_string(i)).c_str(), MUIV_List_Insert_Bottom);
    }
    open({list, single}, true, 4);
    rootSize(400, 10 * MUIV_List_LineHeight + 4);
    PointerInput pointer(window);
    const LONG x = centre(list).x;
    // Walks the marks as a program does: pos starts at the Start value, each call replaces it with
    // the next selected row, and End finishes the walk. The rows come out in ascending order,
    // whatever order they were picked in.
    const auto selected = [&](Object *l) {
        std::vector<LONG> rows;
        for (LONG pos = MUIV_List_NextSelected_Start;;) {
            DoMethod(l, MUIM_List_NextSelected, &pos);
            if (pos == MUIV_List_NextSelected_End) {
                return rows;
            }
            rows.push_back(pos);
        }
    };
    // A whole click with its qualifiers. The row's place is worked out for the press and again for
    // the release, so it also holds for a scrolled list.
    const auto press = [&](Object *l, LONG row, bool shift, bool control) {
        pointer.press(centre(l).x, rowY(l, row), 1, shift, control);
        pointer.release(centre(l).x, rowY(l, row));
    };
    const auto keyDown = [&](KeyName name, bool shift) { sim::desktop::keyPressed(window, key(name, shift)); };
    using Rows = std::vector<LONG>;

    press(list, 2, false, false);
    EXPECT_EQ(selected(list), Rows {2});
    press(list, 5, false, true);
    EXPECT_EQ(selected(list), (Rows {2, 5})) << "Control adds the row to the one picked";
    // The marks are now 2, 5 and 7. The next click takes 5 off again but leaves it the active row,
    // which the Shift click further on depends on.
    press(list, 7, false, true);
    press(list, 5, false, true);
    EXPECT_EQ(selected(list), (Rows {2, 7})) << "Control again takes the mark off";
    EXPECT_EQ(getLong(list, MUIA_List_Active), 5);
    // The range runs from 5, the row last toggled, although that row has no mark of its own. It
    // replaces the marks on 2 and 7 instead of adding to them.
    press(list, 9, true, false);
    EXPECT_EQ(selected(list), (Rows {5, 6, 7, 8, 9})) << "Shift: from the row last toggled";
    EXPECT_EQ(getLong(list, MUIA_List_Active), 9);
    // Row 9 is active by now, but the range still starts at 5. Were the start to move with the
    // active row, this would give 3 to 9.
    press(list, 3, true, false);
    EXPECT_EQ(selected(list), (Rows {3, 4, 5})) << "the range starts where it did";
    press(list, 1, false, false);
    EXPECT_EQ(selected(list), Rows {1}) << "a plain click leaves one row";
    // With its last mark gone, the list has no active row either. Toggling row 5 earlier left it
    // active, because other rows were still marked.
    press(list, 1, false, true);
    EXPECT_EQ(selected(list), Rows {}) << "the only row chosen, toggled off";
    EXPECT_EQ(getLong(list, MUIA_List_Active), MUIV_List_Active_Off);

    // A drag from row 2 down to row 6 and back to 4.
    pointer.press(x, rowY(list, 2), 1);
    // The marks are worked out anew from the pressed row to the row under the pointer, so going
    // back to row 4 takes them off rows 5 and 6.
    pointer.motion(x, rowY(list, 6));
    EXPECT_EQ(selected(list), (Rows {2, 3, 4, 5, 6}));
    pointer.motion(x, rowY(list, 4));
    pointer.release(x, rowY(list, 4));
    EXPECT_EQ(selected(list), (Rows {2, 3, 4}));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 2) << "the pressed row stays active";
    // Past the rows' bottom the list scrolls on with the marks.
    pointer.press(x, rowY(list, 8), 1);
    for (int i = 0; i < 5; ++i) {
        // The ten rows in view end at row 9. Each motion below the list scrolls one row further,
        // so five of them reach 9 + 5 = 14, and the marks run from the pressed row 8 to there. The
        // release at the same place adds no row.
        pointer.motion(x, inspector.box(list).top + inspector.box(list).height + 10);
    }
    pointer.release(x, inspector.box(list).top + inspector.box(list).height + 10);
    EXPECT_EQ(selected(list), (Rows {8, 9, 10, 11, 12, 13, 14}));
    EXPECT_GT(getLong(list, MUIA_List_TopPixel), 0);

    // The keyboard: Shift with Down and Page Down extends from the active
    // row; a plain key leaves one.
    press(list, 10, false, false);
    // Row 10 is where the range starts. Two steps down give 10 to 12, and one step up shortens it
    // to 10 and 11 instead of starting a range the other way.
    keyDown(KeyName::Down, true);
    keyDown(KeyName::Down, true);
    EXPECT_EQ(selected(list), (Rows {10, 11, 12}));
    keyDown(KeyName::Up, true);
    EXPECT_EQ(selected(list), (Rows {10, 11}));
    // A page is the ten rows in view: the active row goes from 11 to 21, and the rows from 10 to
    // 21 are twelve.
    keyDown(KeyName::PageDown, true);
    EXPECT_EQ(selected(list).size(), 12u);
    EXPECT_EQ(getLong(list, MUIA_List_Active), 21);
    keyDown(KeyName::Down, false);
    EXPECT_EQ(selected(list), Rows {22});
    // The program may make another row active: a range starts there then.
    SetAttrs(list, MUIA_List_Active, 18, TAG_DONE);
    // Row 18 was made active by an attribute and not by a click or key, so the start left by the
    // keys before must give way to it.
    press(list, 20, true, false);
    EXPECT_EQ(selected(list), (Rows {18, 19, 20}));

    // A list without multi-selection: the qualifiers pick one row.
    press(single, 2, false, false);
    press(single, 5, false, true);
    press(single, 7, true, false);
    // NextSelected yields the active row here even though the list has no marks at all, so a
    // program's loop over the selection also works on a list of this kind.
    EXPECT_EQ(selected(single), Rows {7});
    EXPECT_TRUE(inspector.marks(single).empty());
}

// A list's bars follow a drag of their knob until the release wherever
// the pointer goes: past the list's end and out of the window the list
// reaches its end, and back over the bar the knob comes back.
TEST_F(DesktopInputTest, AListsBarsFollowADragPastTheListAndOutOfTheWindow)
{
    Object *list = textList(100);
    SetAttrs(list, MUIA_List_HScrollerVisibility, 1);
    // A row far wider than the list, with ink only at its two ends.
    const std::string wide = "W" + std::string(150, ' ') + "W";
    DoMethod(list, MUIM_List_InsertSingle, wide.c_str(), MUIV_List_Insert_Top);
    open({list, rect()});
    rootSize(300, 400);
    renderer.redraw(window);  // the rows' width, as drawn
    PointerInput pointer(window);
    const sim::Box b = inspector.box(list);
    // The largest value TopPixel can take: all rows less the part in view.
    const LONG end = getLong(list, MUIA_List_TotalPixel) - getLong(list, MUIA_List_VisiblePixel);
    ASSERT_GT(end, 0);

    // The vertical bar, pressed on its knob at the top.
    const LONG barX = b.left + b.width - 6;
    ASSERT_EQ(sim::desktop::pointerTarget(window, barX, b.top + 6).kind, TargetKind::ListScrollbar);
    // Grabbing the knob must not move the view; only the motions after it do.
    pointer.press(barX, b.top + 6, 1);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0);
    pointer.motion(barX, b.top + b.height / 2);
    // The exact value depends on the sizes of bar and knob, so the test only asks for the middle
    // half of the way.
    const LONG halfway = getLong(list, MUIA_List_TopPixel);
    EXPECT_GT(halfway, end / 4);
    EXPECT_LT(halfway, end * 3 / 4);
    pointer.motion(barX + 120, b.top + b.height + 60);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), end) << "past the list's bottom and beside it";
    // Leaving the window must not end the drag. The later motion to above the window shows that
    // the knob still follows, and the one after it brings the list back to its end for the
    // release.
    pointer.motion(barX + 500, b.top + b.height + 900);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), end) << "out of the window";
    pointer.motion(barX - 200, b.top - 300);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0) << "above the window: the top";
    pointer.motion(barX + 500, b.top + b.height + 900);
    pointer.release(barX + 500, b.top + b.height + 900);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), end);
    // This place would scroll to the top during a drag. The list staying at its end shows that the
    // release ended it.
    pointer.motion(barX, b.top + 6);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), end) << "released: the pointer moves nothing";

    // The sideways bar, pressed at its left end and dragged out of the
    // window to the right: the wide row's right end shows, its left does
    // not.
    SetAttrs(list, MUIA_List_TopPixel, 0);
    // Six pixels above the list's bottom edge is the sideways bar. The vertical position was set
    // back to 0 first, since the wide row is the list's first and the ink is looked for in that
    // row.
    const LONG stripY = b.top + b.height - 6;
    ASSERT_EQ(sim::desktop::pointerTarget(window, b.left + 6, stripY).kind, TargetKind::ListSideBar);
    // Counts dark pixels, those whose lowest byte is below 0x80, in a strip of the first row. It
    // starts 4 pixels down to miss the frame and ends before the second row begins, at the list's
    // top + 2 + a line height.
    const auto inkIn = [&](LONG fromX, LONG toX) {
        const sim::Picture pic = renderer.picture(window);
        // The picture has the menu bar above the window's contents, so the bar's height is added
        // to each y taken from a box.
        const LONG bar = renderer.menuBarHeight(window);
        int ink = 0;
        for (LONG y = b.top + 4; y < b.top + MUIV_List_LineHeight; ++y) {
            for (LONG x = fromX; x < toX; ++x) {
                ink += (pic.at(x, y + bar) & 0xff) < 0x80;
            }
        }
        return ink;
    };
    // Stops 14 pixels short of the list's right edge, so that the vertical bar's own dark pixels
    // are not counted as the row's.
    const LONG rowsRight = barX - 8;
    EXPECT_GT(inkIn(b.left + 2, b.left + 30), 0) << "the row's left end at first";
    EXPECT_EQ(inkIn(rowsRight - 30, rowsRight), 0);
    pointer.press(b.left + 6, stripY, 1);
    // Far to the right and also above the list: only the sideways part of the motion matters to
    // this bar.
    pointer.motion(b.left + b.width + 400, b.top - 200);
    pointer.release(b.left + b.width + 400, b.top - 200);
    EXPECT_EQ(inkIn(b.left + 2, b.left + 30), 0);
    EXPECT_GT(inkIn(rowsRight - 30, rowsRight), 0) << "the row's right end";
}

TEST_F(DesktopInputTest, TheWheelScrollsATextEditorAndAScrollGroup)
{
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    Object *editor = MUI_NewObject(MUIC_TextEditor, MUIA_TextEditor_Contents, text.c_str());
    // 600 pixels of contents in a group fixed at 200 leave something to scroll.
    Object *tall = MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 600);
    Object *scroll = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_Contents,
                                   MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, tall), MUIA_FixHeight, 200);
    open({editor, scroll});
    rootSize(300, 400);
    PointerInput pointer(window);

    // The editor's first shown line moves; a click then lands on the line
    // shown under it.
    const Point e = centre(editor);
    pointer.wheel(e.x, e.y, 2.0);
    const sim::Box eb = inspector.box(editor);
    pointer.press(eb.left + 4, eb.top + 5, 1);
    pointer.release(eb.left + 4, eb.top + 5);
    sim::desktop::keyPressed(window, character("X"));
    EXPECT_NE(inspector.get(editor, MUIA_TextEditor_Contents), 0u);
    const std::string edited = reinterpret_cast<const char *>(inspector.get(editor, MUIA_TextEditor_Contents));
    EXPECT_NE(edited.find("Xline 6\n"), std::string::npos) << "six lines scrolled away";
    // Typing at the end brings the cursor's line back into view.
    for (int i = 0; i < 60; ++i) {
        // Sixty steps are more than the 50 lines, so the cursor reaches the end from wherever it
        // stands.
        sim::desktop::keyPressed(window, key(KeyName::Down));
    }
    pointer.press(eb.left + 4, eb.top + 5, 1);
    pointer.release(eb.left + 4, eb.top + 5);
    sim::desktop::keyPressed(window, character("Y"));
    const std::string after = reinterpret_cast<const char *>(inspector.get(editor, MUIA_TextEditor_Contents));
    const size_t y = after.find("Yline ");
    ASSERT_NE(y, std::string::npos);
    // Six characters, \"Yline \", come before the number, and stoi stops at the line's end. The
    // number is only compared with 30 because the first line in view depends on how many lines
    // fit.
    EXPECT_GT(std::stoi(after.substr(y + 6)), 30) << "the view followed the cursor to the end";

    const LONG before = inspector.box(tall).top;
    const Point g = centre(scroll);
    pointer.wheel(g.x, g.y, 1.0);
    // Scrolling moves the child's own box up by three line heights, so boxes inside the group are
    // where the object shows now. Points from centre() need no correction for it.
    EXPECT_EQ(inspector.box(tall).top, before - 3 * MUIV_List_LineHeight);
    EXPECT_EQ(sim::desktop::objectAt(window, g.x, g.y), tall) << "points follow the scrolled contents";
    pointer.wheel(g.x, g.y, -10.0);
    EXPECT_EQ(inspector.box(tall).top, before) << "not above the top";
}

TEST_F(DesktopInputTest, TabsAndBalanceFollowThePointer)
{
    // The title's children are the tabs. The title is itself a child of the page group but is not
    // counted as a page, so the second tab shows page 1.
    Object *title = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "One"),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Two"));
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, title, MUIA_Group_Child,
                                  rect(), MUIA_Group_Child, rect());
    Object *left = MUI_NewObject(MUIC_Group, MUIA_Group_Child, pages);
    Object *balance = MUI_NewObject(MUIC_Balance);
    Object *right = MUI_NewObject(MUIC_Group, MUIA_Group_Child, rect());
    open({left, balance, right}, true);
    rootSize(406, 100);
    PointerInput pointer(window);

    click(pointer, sim::Inspector().children(title)[1]);
    EXPECT_EQ(get(pages, MUIA_Group_ActivePage), 1u);

    const LONG before = inspector.box(left).width;
    const Point p = centre(balance);
    pointer.press(p.x, p.y, 1);
    // Two motions, 30 and then 40 from the press. The width must grow by 40 and not by 70: each
    // motion is measured from where the drag began, not added to the one before.
    pointer.motion(p.x + 30, p.y);
    pointer.motion(p.x + 40, p.y);
    pointer.release(p.x + 40, p.y);
    EXPECT_EQ(inspector.box(left).width, before + 40);
}

TEST_F(DesktopInputTest, TypingEditsTheActiveStringAtItsCursor)
{
    Object *string = MUI_NewObject(MUIC_String);
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    open({string, button});
    PointerInput pointer(window);
    click(pointer, string);
    ASSERT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), string);

    typeKeys("hello world");
    EXPECT_EQ(contents(string), "hello world");
    // Two steps left put the cursor between r and l, and Backspace takes the r before it: \"hello
    // world\" becomes \"hello wold\".
    for (KeyName k : {KeyName::Left, KeyName::Left, KeyName::Backspace}) {
        sim::desktop::keyPressed(window, key(k));
    }
    EXPECT_EQ(contents(string), "hello wold");
    // Home and Delete take the h after the cursor, and the H typed next goes in at the same place.
    sim::desktop::keyPressed(window, key(KeyName::Home));
    sim::desktop::keyPressed(window, key(KeyName::Delete));
    typeKeys("H");
    EXPECT_EQ(contents(string), "Hello wold");

    // A selection with Shift is copied, and typing replaces it.
    sim::desktop::keyPressed(window, key(KeyName::End));
    // Four steps from the end select \"wold\". The selection has to outlast the copy below, since
    // the typing after it is meant to replace it.
    for (int i = 0; i < 4; ++i) {
        sim::desktop::keyPressed(window, key(KeyName::Left, true));
    }
    // The key only reports a copy and hands the text back in its result; the caller is the one to
    // put it on a clipboard.
    const sim::desktop::KeyResult copied = sim::desktop::keyPressed(window, character("c", true));
    EXPECT_TRUE(copied.copy);
    EXPECT_EQ(copied.text, "wold");
    typeKeys("there");
    EXPECT_EQ(contents(string), "Hello there");
    // Reports the wish to paste and changes nothing by itself. The text goes in through pasteText.
    EXPECT_TRUE(sim::desktop::keyPressed(window, character("v", true)).paste);
    sim::desktop::pasteText(window, "!\nsecond line");
    EXPECT_EQ(contents(string), "Hello there!") << "a string takes the first line";

    // A multi-byte character is one step of the cursor.
    sim::desktop::keyPressed(window, character("\xc3\xb6"));
    // The character before the cursor is two bytes long, and one Backspace has to take both.
    // Taking only the last byte would leave half a character behind the exclamation mark.
    sim::desktop::keyPressed(window, key(KeyName::Backspace));
    EXPECT_EQ(contents(string), "Hello there!");

    // Asleep, the string takes no typing.
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    typeKeys("x");
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    EXPECT_EQ(contents(string), "Hello there!");
}

TEST_F(DesktopInputTest, KeysGoWhereTheWindowSendsThem)
{
    Object *first = MUI_NewObject(MUIC_String, MUIA_CycleChain, 1);
    Object *second = MUI_MakeObject(MUIO_Button, "Second");
    SetAttrs(second, MUIA_CycleChain, 1);
    Object *list = textList(5);
    open({first, second, list});
    rootSize(300, 200);
    // The default object is also the second member of the cycle chain, so its id can come from
    // Return while another object is active.
    SetAttrs(window, MUIA_Window_DefaultObject, second);
    countOn(second, MUIA_Pressed, FALSE);

    // routeOf only tells where a key would go; keyPressed sends it. With no active object yet, the
    // first Tab takes the first member of the chain.
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Tab)), KeyRoute::CycleNext);
    sim::desktop::keyPressed(window, key(KeyName::Tab));
    EXPECT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), first);
    EXPECT_EQ(sim::desktop::routeOf(window, character("a")), KeyRoute::Edit);
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Tab)), KeyRoute::CycleNext) << "Tab leaves a string";
    sim::desktop::keyPressed(window, key(KeyName::Tab));
    EXPECT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), second);
    sim::desktop::keyPressed(window, key(KeyName::Tab, true));
    EXPECT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), first) << "Shift-Tab goes back";

    // The string is active here and still does not keep Return for itself: the key goes on to the
    // window's default object.
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Return)), KeyRoute::Default);
    sim::desktop::keyPressed(window, key(KeyName::Return));
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {7}) << "Return clicks the default object";

    SetAttrs(window, MUIA_Window_ActiveObject, list);
    SetAttrs(list, MUIA_List_Active, 1);
    sim::desktop::keyPressed(window, key(KeyName::Down));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 2);
    // Five rows, so End makes row 4 active.
    sim::desktop::keyPressed(window, key(KeyName::End));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 4);

    // A window with a raw-key handler gets the keys, as the driver's key
    // sends them.
    struct MUI_EventHandlerNode node {};
    node.ehn_Object = list;
    node.ehn_Events = IDCMP_RAWKEY;
    // The window works with this node, which lives on the test's stack, so it is taken off again
    // before the function ends.
    DoMethod(window, MUIM_Window_AddEventHandler, &node);
    // The same key went to the default object a moment ago. A handler for raw keys comes first.
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Return)), KeyRoute::RawKey);
    DoMethod(window, MUIM_Window_RemEventHandler, &node);

    struct RawCase {
        KeyEvent key;
        UWORD code, qualifier;
    };
    // Both a and A give code 0x20. Shift is worked out from the letter's case, as character()
    // leaves the event's shift flag unset, while for a named key such as Up it comes from that
    // flag.
    for (const RawCase &c : std::vector<RawCase> {
             {character("a"), 0x20, IEQUALIFIER_RELATIVEMOUSE},
             {character("A"), 0x20, IEQUALIFIER_RELATIVEMOUSE | IEQUALIFIER_LSHIFT},
             {character("c", true), 0x33, IEQUALIFIER_RELATIVEMOUSE | IEQUALIFIER_CONTROL},
             {key(KeyName::Return), RAWKEY_RETURN, IEQUALIFIER_RELATIVEMOUSE},
             {key(KeyName::Up, true), RAWKEY_UP, IEQUALIFIER_RELATIVEMOUSE | IEQUALIFIER_LSHIFT},
         }) {
        UWORD code = 0;
        UWORD qualifier = 0;
        ASSERT_TRUE(sim::desktop::rawKeyOf(c.key, code, qualifier)) << c.key.text;
        EXPECT_EQ(code, c.code) << c.key.text;
        EXPECT_EQ(qualifier, c.qualifier) << c.key.text;
    }
}

// The window's keyboard control, the same for a person's keys and for the
// driver's raw keys: Tab and Shift+Tab walk the cycle chain, Return and
// Space press the active button, flip a check mark and step a cycle gadget
// (Shift: back), Up and Down move a radio's choice, Return is the active
// list's double click; Escape and keys nothing takes change nothing.
TEST_F(DesktopInputTest, TheActiveObjectTakesItsOwnKeysByEitherRoute)
{
    static const char *entries[] = {"One", "Two", "Three", nullptr};
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    Object *mark = MUI_MakeObject(MUIO_Checkmark, "Tick");
    Object *cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, entries);
    Object *radio = MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, entries);
    Object *list = textList(5);
    Object *plain = MUI_MakeObject(MUIO_Button, "Not in the chain");
    // The chain follows the order of the objects in the window, so Tab goes from button to mark,
    // cycle, radio and list. The plain button stands between the first two to show that it is left
    // out.
    for (Object *o : {button, mark, cycle, radio, list}) {
        SetAttrs(o, MUIA_CycleChain, 1);
    }
    open({button, plain, mark, cycle, radio, list});
    countOn(button, MUIA_Pressed, FALSE);
    // An id other than the button's 7, so a Return that reached the wrong object would show.
    DoMethod(list, MUIM_Notify, MUIA_List_DoubleClick, TRUE, app, 2, MUIM_Application_ReturnID, 9);
    const auto active = [this] { return reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)); };

    // The same steps run twice, once by each route, with the same results expected. Any difference
    // between the two ways in fails under the name of its pass.
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "the driver's raw keys" : "a person's keys");
        const auto press = [&](const KeyEvent &k) {
            if (!raw) {
                sim::desktop::keyPressed(window, k);
                return;
            }
            UWORD code = 0;
            UWORD qualifier = 0;
            // A failed ASSERT leaves only this lambda, not the test; the steps after it still run.
            ASSERT_TRUE(sim::desktop::rawKeyOf(k, code, qualifier));
            ASSERT_TRUE(driver.key(window, code, qualifier));
            // A raw key comes as a pair: the code for the press, then the same code with the up
            // prefix for the release.
            ASSERT_TRUE(driver.key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), qualifier));
        };
        // The first pass ends with the list active and its row 1 chosen, so everything the steps
        // change is set back, and ids still waiting are dropped.
        SetAttrs(window, MUIA_Window_ActiveObject, nullptr);
        SetAttrs(mark, MUIA_Selected, FALSE);
        SetAttrs(cycle, MUIA_Cycle_Active, 0);
        SetAttrs(radio, MUIA_Radio_Active, 0);
        SetAttrs(list, MUIA_List_Active, MUIV_List_Active_Off);
        driver.takeReturnIds(app);

        press(key(KeyName::Return));
        EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {}) << "no active object, no default object";
        press(key(KeyName::Tab));
        ASSERT_EQ(active(), button);
        press(key(KeyName::Return));
        press(character(" "));
        EXPECT_EQ(driver.takeReturnIds(app), (std::vector<ULONG> {7, 7})) << "Return and Space click the button";
        // No release is sent on the direct route, so the press of the key alone has to make a
        // whole click and leave the button up.
        EXPECT_EQ(getLong(button, MUIA_Pressed), 0);

        press(key(KeyName::Tab));
        ASSERT_EQ(active(), mark) << "the button outside the chain is passed over";
        press(character(" "));
        EXPECT_EQ(getLong(mark, MUIA_Selected), 1);
        press(key(KeyName::Return));
        EXPECT_EQ(getLong(mark, MUIA_Selected), 0);

        press(key(KeyName::Tab));
        ASSERT_EQ(active(), cycle);
        // Space goes from 0 to 1, Return from 1 to 2. Shift with Space then goes back to 1.
        press(character(" "));
        press(key(KeyName::Return));
        EXPECT_EQ(getLong(cycle, MUIA_Cycle_Active), 2);
        // character() has no parameter for Shift, so the flag is set on the event itself.
        KeyEvent back = character(" ");
        back.shift = true;
        press(back);
        EXPECT_EQ(getLong(cycle, MUIA_Cycle_Active), 1) << "Shift steps back";

        press(key(KeyName::Tab));
        ASSERT_EQ(active(), radio);
        // One step more than there are choices to move to: 0, 1, 2 and again 2. A choice that
        // wrapped round would end at 0.
        for (KeyName k : {KeyName::Down, KeyName::Down, KeyName::Down}) {
            press(key(k));
        }
        EXPECT_EQ(getLong(radio, MUIA_Radio_Active), 2) << "stops at the last choice";
        press(key(KeyName::Up));
        EXPECT_EQ(getLong(radio, MUIA_Radio_Active), 1);

        press(key(KeyName::Tab));
        ASSERT_EQ(active(), list);
        press(key(KeyName::Return));
        EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {}) << "no active entry to open";
        // With no active row, the first Down takes row 0 and the second row 1.
        press(key(KeyName::Down));
        press(key(KeyName::Down));
        EXPECT_EQ(getLong(list, MUIA_List_Active), 1);
        press(key(KeyName::Return));
        EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {9}) << "Return is the double click";
        EXPECT_EQ(getLong(list, MUIA_List_Active), 1);
        press(key(KeyName::Escape));
        press(character("q"));
        EXPECT_EQ(active(), list);
        EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG> {});

        // The list is the chain's last member, so Tab comes round to the button, and Shift+Tab
        // from there goes back over the same edge.
        press(key(KeyName::Tab));
        EXPECT_EQ(active(), button) << "the chain wraps";
        press(key(KeyName::Tab, true));
        EXPECT_EQ(active(), list) << "Shift+Tab goes back";
    }

    // Asleep, the keys change nothing.
    SetAttrs(window, MUIA_Window_ActiveObject, mark);
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    sim::desktop::keyPressed(window, character(" "));
    sim::desktop::keyPressed(window, key(KeyName::Tab));
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    // The last pass left the mark unset, so a Space that got through would show as 1.
    EXPECT_EQ(getLong(mark, MUIA_Selected), 0);
    EXPECT_EQ(active(), mark);
}

// The active slider moves by Left and Right, by a tenth of its range with
// Shift, and stops at its ends, for a person's keys and the driver's raw
// keys alike; Up, Down and Space leave it, and a disabled slider stays.
TEST_F(DesktopInputTest, TheActiveSliderMovesByLeftAndRight)
{
    // The range is 100 - 20 = 80, so a step with Shift is 8: from 50 down to 42 and up to 50
    // again.
    Object *slider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 20, MUIA_Numeric_Max, 100, MUIA_Numeric_Value, 50,
                                   MUIA_CycleChain, 1);
    open({slider});
    const auto value = [&] { return getLong(slider, MUIA_Numeric_Value); };
    struct Step {
        KeyEvent key;
        LONG expected;
    };
    // Each expected value builds on the step before it, so the order matters. The list ends at 42,
    // and the runs to the two ends go on from there.
    const std::vector<Step> steps = {
        {key(KeyName::Right), 51},       {key(KeyName::Left), 50},   {key(KeyName::Left, true), 42},
        {key(KeyName::Right, true), 50}, {key(KeyName::Up), 50},     {key(KeyName::Down), 50},
        {character(" "), 50},            {key(KeyName::Left, true), 42},
    };
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "the driver's raw keys" : "a person's keys");
        const auto press = [&](const KeyEvent &k) {
            if (!raw) {
                sim::desktop::keyPressed(window, k);
                return;
            }
            UWORD code = 0;
            UWORD qualifier = 0;
            ASSERT_TRUE(sim::desktop::rawKeyOf(k, code, qualifier));
            ASSERT_TRUE(driver.key(window, code, qualifier));
        };
        // The first pass ends at 100, while the steps count from 50.
        SetAttrs(slider, MUIA_Numeric_Value, 50);
        SetAttrs(window, MUIA_Window_ActiveObject, nullptr);
        press(key(KeyName::Tab));
        ASSERT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), slider);
        for (const Step &step : steps) {
            press(step.key);
            EXPECT_EQ(value(), step.expected);
        }
        // More steps than needed: 42, 34, 26, and then 18 would be below Min, so the value becomes
        // 20 and stays there.
        for (int i = 0; i < 12; ++i) {
            press(key(KeyName::Left, true));
        }
        EXPECT_EQ(value(), 20) << "stops at Min";
        // Twelve steps of 8 from 20 would give 116, so Max has to hold the value at 100.
        for (int i = 0; i < 12; ++i) {
            press(key(KeyName::Right, true));
        }
        EXPECT_EQ(value(), 100) << "stops at Max";
    }
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Right)), KeyRoute::SliderMove);
    SetAttrs(slider, MUIA_Disabled, TRUE);
    // The value is at 100, so Left has room to move it, to 99, if the slider were not disabled.
    // Right would prove nothing here.
    sim::desktop::keyPressed(window, key(KeyName::Left));
    EXPECT_EQ(value(), 100) << "a disabled slider does not move";
}

// A shown raw-key handler that eats keys only while its object is the
// active one (the terminal gadget) leaves the others to the keyboard
// control: the list's row moves, Tab walks the chain, and once the terminal
// is active it takes the typing and Tab.
TEST_F(DesktopInputTest, KeysAShownHandlerLeavesGoToTheKeyboardControl)
{
    Object *list = textList(5);
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    Object *terminal = MUI_NewObject(MUIC_PowerTerm, MUIA_CycleChain, 1);
    SetAttrs(list, MUIA_CycleChain, 1);
    SetAttrs(button, MUIA_CycleChain, 1);
    open({list, button, terminal});
    rootSize(300, 400);
    PointerInput pointer(window);
    const auto active = [this] { return reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)); };
    // The terminal has registered its handler with the window by being shown. The rest of the test
    // depends on there being exactly one.
    ASSERT_EQ(inspector.eventHandlers(window).size(), 1u);

    const Point p = centre(list);
    pointer.press(p.x, rowY(list, 1), 1);
    pointer.release(p.x, rowY(list, 1));
    ASSERT_EQ(active(), list);
    // The route names who is asked first, not who uses the key. The terminal's handler sees Down,
    // leaves it because its object is not active, and the list moves its row.
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Down)), KeyRoute::RawKey);
    sim::desktop::keyPressed(window, key(KeyName::Down));
    sim::desktop::keyReleased(window, key(KeyName::Down));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 2) << "Down moves the row";
    // rawKeyOf has nothing to offer for End, so the key cannot pass through the handler and must
    // reach the list without it.
    sim::desktop::keyPressed(window, key(KeyName::End));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 4) << "a key without a raw code";
    ASSERT_TRUE(driver.key(window, RAWKEY_UP, 0));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 3) << "the driver's raw key";

    sim::desktop::keyPressed(window, key(KeyName::Tab));
    EXPECT_EQ(active(), button);
    sim::desktop::keyPressed(window, key(KeyName::Tab));
    EXPECT_EQ(active(), terminal);
    // Checked before any key is meant for the terminal, so the count below starts from 0.
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 0) << "the terminal took none of the keys before";
    sim::desktop::keyPressed(window, character("l"));
    sim::desktop::keyPressed(window, key(KeyName::Tab));
    sim::desktop::keyPressed(window, key(KeyName::Down));
    EXPECT_EQ(active(), terminal) << "the terminal eats Tab";
    // 1 byte for the letter, 1 for Tab and 3 for Down make 5. The list's row stays at 3, so the
    // same Down did not reach it as well.
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 5) << "l, Tab and the three bytes of Down";
    EXPECT_EQ(getLong(list, MUIA_List_Active), 3);
}

TEST_F(DesktopInputTest, AShownTerminalTakesTheKeysAndItsClicks)
{
    Object *terminal = MUI_NewObject(MUIC_PowerTerm);
    Object *string = MUI_NewObject(MUIC_String);
    Object *title = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Shell"),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Other"));
    // The title is not counted as a page: page 0, shown at first, is the terminal, and page 1 is
    // the rectangle behind the second tab.
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, title, MUIA_Group_Child,
                                  terminal, MUIA_Group_Child, rect());
    open({string, pages});
    PointerInput pointer(window);

    EXPECT_EQ(sim::desktop::routeOf(window, character("a")), KeyRoute::RawKey) << "the shown terminal";
    click(pointer, string);
    EXPECT_EQ(sim::desktop::routeOf(window, character("a")), KeyRoute::Edit) << "a field clicked takes the typing";

    // A click on the terminal takes the keys back and names the cell.
    const sim::Box b = inspector.box(terminal);
    // Six pixels in from the corner is the first cell. Columns and rows are counted from 1.
    pointer.press(b.left + 6, b.top + 6, 1);
    pointer.release(b.left + 6, b.top + 6);
    EXPECT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), terminal);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_ClickColumn), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_ClickRow), 1);
    sim::desktop::keyPressed(window, character("l"));
    sim::desktop::keyPressed(window, character("s"));
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 2) << "typed into the terminal";
    EXPECT_EQ(contents(string), "");

    // Behind another tab, the terminal takes none of the typing.
    SetAttrs(pages, MUIA_Group_ActivePage, 1);
    // The terminal is still the active object, but while it is not shown its handler is passed
    // over and Tab walks the chain again.
    EXPECT_EQ(sim::desktop::routeOf(window, key(KeyName::Tab)), KeyRoute::CycleNext);
}

// The terminal's scroll bar under the pointer: a press on the track above
// the knob brings the oldest lines, the knob dragged down (the pointer
// wandering off the bar sideways) shows later ones, down to the newest; the
// wheel over the bar scrolls as over the terminal.
TEST_F(DesktopInputTest, ATerminalsScrollBarFollowsAPressAndADragOfItsKnob)
{
    Object *terminal = MUI_NewObject(MUIC_PowerTerm);
    Object *bar = MUI_NewObject(MUIC_Scrollbar, MUIA_Group_Horiz, FALSE);
    open({terminal, bar}, true);
    SetAttrs(terminal, MUIA_Terminal_Scrollbar, bar);
    for (int i = 1; i <= 200; ++i) {
        // The last line has no newline, so line200 itself is the bottom row; otherwise an empty
        // row would follow it.
        const std::string line = "line" + std::to_string(i) + (i < 200 ? "\n" : "");
        DoMethod(terminal, MUIM_Terminal_Write, line.c_str(), line.size());
    }
    const sim::TerminalView view = inspector.terminal(terminal);
    const LONG back = view.scrollbackRows();
    ASSERT_GT(back, 100);
    // The bar counts rows from the oldest line, viewOffset counts back from the newest. At the
    // newest lines First equals the whole scrollback and the offset is 0; later on, the two add up
    // to it.
    ASSERT_EQ(getLong(bar, MUIA_Prop_First), back);
    PointerInput pointer(window);
    EXPECT_EQ(sim::desktop::pointerTarget(window, centre(bar).x, centre(bar).y).kind, TargetKind::Scrollbar);

    const sim::Box b = inspector.box(bar);
    const LONG x = b.left + b.width / 2;
    // The knob stands at the bottom, so this point near the top is on the track, and one press
    // there is enough to reach the oldest line.
    pointer.press(x, b.top + 2, 1);
    pointer.release(x, b.top + 2);
    EXPECT_EQ(view.viewOffset(), back) << "the oldest lines";
    EXPECT_EQ(view.viewRowText(1), "line1");

    // The knob now stands at the top: grabbed there it does not jump.
    pointer.press(x, b.top + 4, 1);
    EXPECT_EQ(view.viewOffset(), back);
    // 80 pixels to the side of the bar and half its height down. Only the height counts, and it is
    // checked loosely because the knob's size is part of the sum.
    pointer.motion(x + 80, b.top + 4 + b.height / 2);
    const LONG halfway = view.viewOffset();
    EXPECT_GT(halfway, back / 4);
    EXPECT_LT(halfway, back * 3 / 4);
    EXPECT_EQ(getLong(bar, MUIA_Prop_First), back - halfway) << "the bar shows what the view shows";
    pointer.motion(x, b.top + b.height + 40);
    EXPECT_EQ(view.viewOffset(), 0) << "the newest lines";
    EXPECT_EQ(view.viewRowText(getLong(terminal, MUIA_Terminal_Rows)), "line200");
    pointer.release(x, b.top + b.height + 40);
    // The bar's top would show the oldest lines if the drag were still on.
    pointer.motion(x, b.top);
    EXPECT_EQ(view.viewOffset(), 0) << "released: the pointer moves nothing";

    // A negative turn goes towards older lines: two notches of three lines from offset 0 give 6.
    pointer.wheel(x, b.top + b.height / 2, -2.0);
    EXPECT_EQ(view.viewOffset(), 6) << "the wheel over the bar: three lines a notch";
}

}  // namespace
