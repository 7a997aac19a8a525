// A string gadget in its multi-line mode: rows in its box with a scroll bar
// when they are more, Return and the rows' keys through the driver's raw
// keys and a person's keys, clicks on a row, the clipboard's line feeds.

#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <standin/clipboard.h>
#include <standin/desktop.h>

#include <algorithm>
#include <optional>

#include "../render/RenderFixture.h"

namespace {

using sim::desktop::KeyEvent;
using sim::desktop::KeyName;
using sim::desktop::KeyRoute;
using sim::desktop::PointerInput;

constexpr ULONG MultiLine = 0x8042d18bUL;
constexpr UWORD Control = IEQUALIFIER_CONTROL;
constexpr UWORD Shift = IEQUALIFIER_LSHIFT;
constexpr UWORD KeyJ = 0x26;
constexpr UWORD KeyC = 0x33;
constexpr UWORD KeyX = 0x32;
constexpr UWORD KeyV = 0x34;

class MultiLineString : public RenderTest {
protected:
    void TearDown() override
    {
        standin::clipboard::reset();
        RenderTest::TearDown();
    }

    // A multi-line field above a button that is the window's default
    // object; its contents' sets queue return id 8, the button's click 7.
    void openField(const char *text = "")
    {
        field = MUI_NewObject(MUIC_String, MultiLine, TRUE, MUIA_String_Contents, text, MUIA_CycleChain, 1);
        button = MUI_MakeObject(MUIO_Button, "Go");
        open({field, button});
        rootSize(300, 400);
        SetAttrs(window, MUIA_Window_DefaultObject, button);
        DoMethod(field, MUIM_Notify, MUIA_String_Contents, MUIV_EveryTime, app, 2, MUIM_Application_ReturnID, 8);
        DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, 7);
        ASSERT_TRUE(driver.click(field));
        driver.takeReturnIds(app);
    }
    std::string contents() const { return inspector.text(field); }
    void key(UWORD code, UWORD qualifier = 0)
    {
        ASSERT_TRUE(driver.key(window, code, static_cast<UWORD>(qualifier | IEQUALIFIER_RELATIVEMOUSE)));
        ASSERT_TRUE(driver.key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX),
                               static_cast<UWORD>(qualifier | IEQUALIFIER_RELATIVEMOUSE)));
    }
    // Rows of the text the field shows whole now, top to bottom (a row cut
    // by the box's bottom edge is not counted).
    std::vector<LONG> rowsInView() const
    {
        const sim::Box b = inspector.box(field);
        std::vector<std::pair<LONG, LONG>> bands;  // row, its height
        for (LONG y = b.top; y < b.top + b.height; ++y) {
            const LONG row = sim::desktop::textRowAt(field, y);
            if (row < 0) {
                continue;
            }
            if (bands.empty() || bands.back().first != row) {
                bands.emplace_back(row, 0);
            }
            ++bands.back().second;
        }
        LONG whole = 0;
        for (const auto &band : bands) {
            whole = std::max(whole, band.second);
        }
        std::vector<LONG> rows;
        for (const auto &band : bands) {
            if (band.second == whole) {
                rows.push_back(band.first);
            }
        }
        return rows;
    }
    // The window's y in the middle of a row in view.
    LONG rowY(LONG row) const
    {
        const sim::Box b = inspector.box(field);
        LONG first = -1;
        LONG last = -1;
        for (LONG y = b.top; y < b.top + b.height; ++y) {
            if (sim::desktop::textRowAt(field, y) == row) {
                last = y;
                first = first < 0 ? y : first;
            }
        }
        EXPECT_GE(first, 0) << "row " << row << " is not in view";
        return (first + last) / 2;
    }
    static std::vector<UBYTE> ftxt(const std::string &text)
    {
        std::vector<UBYTE> bytes;
        auto word = [&bytes](size_t v) {
            for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<UBYTE>(v >> s));
        };
        const size_t padded = text.size() + (text.size() & 1);
        bytes.insert(bytes.end(), {'F', 'O', 'R', 'M'});
        word(12 + padded);
        bytes.insert(bytes.end(), {'F', 'T', 'X', 'T', 'C', 'H', 'R', 'S'});
        word(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (text.size() & 1) bytes.push_back(0);
        return bytes;
    }

    Object *field = nullptr;
    Object *button = nullptr;
};

bool holds(const std::vector<ULONG> &ids, ULONG id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(MultiLineString, ReturnAndItsKinInsertALineFeedAndEveryChangeNotifies)
{
    openField();
    ASSERT_TRUE(driver.keys(window, "Subject\n\nBody"));
    EXPECT_EQ(contents(), "Subject\n\nBody");
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG>(13, 8))
        << "one notified set per key, no click of the default object";

    struct Case {
        const char *name;
        UWORD code, qualifier;
    };
    for (const Case &c : std::vector<Case> {
             {"Shift+Return", RAWKEY_RETURN, Shift},
             {"Control+Return", RAWKEY_RETURN, Control},
             {"keypad Enter", RAWKEY_ENTER, 0},
             {"Control+J", KeyJ, Control},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.setText(field, "a"));
        key(c.code, c.qualifier);
        EXPECT_EQ(contents(), "a\n");
        EXPECT_FALSE(holds(driver.takeReturnIds(app), 7));
    }

    // A person's Return on the desktop goes to the field too.
    KeyEvent ret;
    ret.name = KeyName::Return;
    EXPECT_EQ(sim::desktop::routeOf(window, ret), KeyRoute::Edit);
    sim::desktop::keyPressed(window, ret);
    EXPECT_EQ(contents(), "a\n\n");
    EXPECT_FALSE(holds(driver.takeReturnIds(app), 7));
    EXPECT_EQ(inspector.view(window), "\n  [a]\n  []\n  []\n  Go\n") << "each row of the text, as the view prints it";
}

TEST_F(MultiLineString, AOneLineStringKeepsItsWays)
{
    Object *line = MUI_NewObject(MUIC_String, MUIA_CycleChain, 1);
    Object *go = MUI_MakeObject(MUIO_Button, "Go");
    open({line, go});
    SetAttrs(window, MUIA_Window_DefaultObject, go);
    DoMethod(go, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, 7);
    ASSERT_TRUE(driver.click(line));
    ASSERT_TRUE(driver.keys(window, "ab\ncd"));
    EXPECT_EQ(inspector.text(line), "abcd") << "Return is no key of a one-line string";
    KeyEvent ret;
    ret.name = KeyName::Return;
    EXPECT_EQ(sim::desktop::routeOf(window, ret), KeyRoute::Default);
    sim::desktop::keyPressed(window, ret);
    EXPECT_TRUE(holds(driver.takeReturnIds(app), 7)) << "Return acknowledges";
    KeyEvent down;
    down.name = KeyName::Down;
    EXPECT_EQ(sim::desktop::routeOf(window, down), KeyRoute::None);
    sim::desktop::pasteText(window, "ef\ngh");
    EXPECT_EQ(inspector.text(line), "abcdef") << "a paste gives its first line";
    EXPECT_EQ(inspector.view(window), "\n  [abcdef]\n  Go\n");
}

// Each case starts with the cursor at the end of "abc\nde\nfghij" and
// types "X" after its keys.
TEST_F(MultiLineString, CursorKeysMoveByCharactersAndRows)
{
    openField();
    struct Stroke {
        UWORD code, qualifier;
    };
    struct Case {
        const char *name;
        std::vector<Stroke> keys;
        const char *result;
    };
    for (const Case &c : std::vector<Case> {
             {"Up keeps the column where the row has it", {{RAWKEY_UP, 0}}, "abc\ndeX\nfghij"},
             {"Up twice keeps the column past the shorter row", {{RAWKEY_UP, 0}, {RAWKEY_UP, 0}}, "abcX\nde\nfghij"},
             {"Up on the first row goes to its start", {{RAWKEY_UP, 0}, {RAWKEY_UP, 0}, {RAWKEY_UP, 0}}, "Xabc\nde\nfghij"},
             {"Home goes to the row's start", {{RAWKEY_HOME, 0}}, "abc\nde\nXfghij"},
             {"Control+Home to the text's start", {{RAWKEY_HOME, Control}}, "Xabc\nde\nfghij"},
             {"Left crosses into the row above", {{RAWKEY_HOME, 0}, {RAWKEY_LEFT, 0}}, "abc\ndeX\nfghij"},
             {"Right crosses into the row below", {{RAWKEY_HOME, Control}, {RAWKEY_END, 0}, {RAWKEY_RIGHT, 0}},
              "abc\nXde\nfghij"},
             {"Down from the first row", {{RAWKEY_HOME, Control}, {RAWKEY_RIGHT, 0}, {RAWKEY_DOWN, 0}}, "abc\ndXe\nfghij"},
             {"Down on the last row goes to its end", {{RAWKEY_HOME, 0}, {RAWKEY_DOWN, 0}}, "abc\nde\nfghijX"},
             {"Backspace at a row's start joins the rows", {{RAWKEY_HOME, 0}, {RAWKEY_BACKSPACE, 0}}, "abc\ndeXfghij"},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.setText(field, "abc\nde\nfghij"));
        for (const Stroke &s : c.keys) {
            key(s.code, s.qualifier);
        }
        ASSERT_TRUE(driver.keys(window, "X"));
        EXPECT_EQ(contents(), c.result);
    }
}

// Up and Down aim at the column the cursor had before the first of them,
// across a shorter row, until the cursor moves sideways or text is typed.
// Each case starts at column 8 of the last row of "abcdefghij", "ab",
// "0123456789" and types "X" after its steps.
TEST_F(MultiLineString, UpAndDownKeepTheirColumnAcrossAShorterRow)
{
    openField();
    struct Step {
        UWORD code;
        const char *typed;  // typed instead of the key when set
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        const char *result;
    };
    for (const Case &c : std::vector<Case> {
             {"Up twice", {{RAWKEY_UP, nullptr}, {RAWKEY_UP, nullptr}}, "abcdefghXij\nab\n0123456789"},
             {"Up, then Down back", {{RAWKEY_UP, nullptr}, {RAWKEY_DOWN, nullptr}}, "abcdefghij\nab\n01234567X89"},
             {"a sideways move takes its own column",
              {{RAWKEY_UP, nullptr}, {RAWKEY_LEFT, nullptr}, {RAWKEY_UP, nullptr}},
              "aXbcdefghij\nab\n0123456789"},
             {"typing takes its own column", {{RAWKEY_UP, nullptr}, {0, "-"}, {RAWKEY_UP, nullptr}},
              "abcXdefghij\nab-\n0123456789"},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.setText(field, "abcdefghij\nab\n0123456789"));
        key(RAWKEY_END, Control);
        key(RAWKEY_LEFT);
        key(RAWKEY_LEFT);
        for (const Step &s : c.steps) {
            if (s.typed) {
                ASSERT_TRUE(driver.keys(window, s.typed));
            } else {
                key(s.code);
            }
        }
        ASSERT_TRUE(driver.keys(window, "X"));
        EXPECT_EQ(contents(), c.result);
    }
}

// A drag that selects past the box's bottom or top scrolls the view after
// the cursor's row, one row past the edge at a time.
TEST_F(MultiLineString, ADragSelectionPastTheBoxScrollsTheViewAfterIt)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    }
    openField(text.c_str());
    PointerInput pointer(window);
    const sim::Box b = inspector.box(field);
    const std::vector<LONG> first = rowsInView();
    ASSERT_GE(first.size(), 3u);
    ASSERT_EQ(first.front(), 0);
    const LONG below = first.back() + 1;

    pointer.press(b.left + 3, rowY(1), 1);
    pointer.motion(b.left + 3, b.top + b.height + 2);
    EXPECT_EQ(rowsInView().back(), below) << "the row below the box came into view";
    pointer.motion(b.left + 3, rowY(below));
    pointer.motion(b.left + 3, b.top + b.height + 2);
    EXPECT_EQ(rowsInView().back(), below + 1) << "and the next";
    pointer.release(b.left + 3, b.top + b.height + 2);
    ASSERT_TRUE(driver.keys(window, "-"));
    EXPECT_EQ(contents().find("line 0\n-line " + std::to_string(below + 1) + "\n"), 0u) << contents().substr(0, 80);

    // Upwards from the end: the row above the box comes into view.
    key(RAWKEY_END, Control);
    const std::vector<LONG> atEnd = rowsInView();
    ASSERT_GT(atEnd.front(), 2);
    const LONG above = atEnd.front() - 1;
    std::vector<std::string> rows;
    for (size_t at = 0; at <= contents().size();) {
        const size_t nl = std::min(contents().find('\n', at), contents().size());
        rows.push_back(contents().substr(at, nl - at));
        at = nl + 1;
    }
    pointer.press(b.left + 3, rowY(atEnd.back()), 1);
    pointer.motion(b.left + 3, b.top - 3);
    EXPECT_EQ(rowsInView().front(), above);
    pointer.release(b.left + 3, b.top - 3);
    ASSERT_TRUE(driver.keys(window, "+"));
    const std::string rest = "\n" + rows.at(static_cast<size_t>(above - 1)) + "\n+" + rows.back();
    EXPECT_EQ(contents().substr(contents().size() - rest.size()), rest) << "the rows from the one above the box selected";
}

TEST_F(MultiLineString, PageKeysMoveByTheRowsInViewAndTheCursorsRowStaysShown)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += (i ? "\n" : "") + std::string("row ") + std::to_string(i);
    }
    openField(text.c_str());
    // Not all of it fits: the first rows are shown before any key.
    const std::vector<LONG> first = rowsInView();
    ASSERT_GE(first.size(), 3u);
    ASSERT_LT(first.size(), 30u);
    EXPECT_EQ(first.front(), 0);
    // A page is the rows in view less one.
    const LONG page = static_cast<LONG>(first.size()) - 1;

    // The cursor at the end: a key brings its row into view.
    key(RAWKEY_END, Control);
    EXPECT_EQ(rowsInView().back(), 99);
    key(RAWKEY_PAGEUP);
    key(RAWKEY_PAGEUP);
    ASSERT_TRUE(driver.keys(window, "X"));
    const std::string target = "row " + std::to_string(99 - 2 * page);
    EXPECT_NE(contents().find(target + "X"), std::string::npos) << "two pages up, the same column";
    const std::vector<LONG> shown = rowsInView();
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), 99 - 2 * page) != shown.end());

    key(RAWKEY_PAGEDOWN);
    ASSERT_TRUE(driver.keys(window, "Y"));
    EXPECT_NE(contents().find("row " + std::to_string(99 - page) + "Y"), std::string::npos);
    key(RAWKEY_PAGEDOWN);
    key(RAWKEY_PAGEDOWN);
    ASSERT_TRUE(driver.keys(window, "Z"));
    EXPECT_EQ(contents().substr(contents().size() - 7), "row 99Z") << "past the last page: its end";
    EXPECT_EQ(rowsInView().back(), 99);
}

TEST_F(MultiLineString, ASelectionSpansRowsAndTheClipboardKeepsLineFeeds)
{
    openField("one\ntwo\nthree");
    key(RAWKEY_HOME, Control);
    key(RAWKEY_DOWN, Shift);
    key(RAWKEY_RIGHT, Shift);
    key(KeyC, Control);
    EXPECT_EQ(standin::clipboard::clipText(), std::optional<std::string>("one\nt")) << "copied over the row's end";
    key(KeyX, Control);
    EXPECT_EQ(contents(), "wo\nthree");
    key(RAWKEY_END, Control);
    key(KeyV, Control);
    EXPECT_EQ(contents(), "wo\nthreeone\nt");

    // Another program's text, with CR LF: line feeds in the field.
    standin::clipboard::setClip(ftxt("p\r\nq\rr"));
    key(KeyV, Control);
    EXPECT_EQ(contents(), "wo\nthreeone\ntp\nq\nr");
    // A person's paste on the desktop keeps them as well.
    sim::desktop::pasteText(window, "\ns");
    EXPECT_EQ(contents(), "wo\nthreeone\ntp\nq\nr\ns");

    // Shift with the cursor keys across rows, then typing replaces it.
    key(RAWKEY_UP, Shift);
    key(RAWKEY_UP, Shift);
    ASSERT_TRUE(driver.keys(window, "!"));
    EXPECT_EQ(contents(), "wo\nthreeone\ntp\nq!");
}

TEST_F(MultiLineString, AClickPutsTheCursorAtTheRowAndColumnAndTheWheelScrolls)
{
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    }
    openField(text.c_str());
    PointerInput pointer(window);
    const sim::Box b = inspector.box(field);
    // Far right of the third row: its end; its left edge: its start.
    pointer.press(b.left + b.width - 20, rowY(2), 1);
    pointer.release(b.left + b.width - 20, rowY(2));
    ASSERT_TRUE(driver.keys(window, "X"));
    pointer.press(b.left + 3, rowY(4), 1);
    pointer.release(b.left + 3, rowY(4));
    ASSERT_TRUE(driver.keys(window, "Y"));
    EXPECT_EQ(contents().find("line 0\nline 1\nline 2X\nline 3\nYline 4\nline 5\n"), 0u);

    // The wheel scrolls the rows; a click lands on the row shown there.
    pointer.wheel(b.left + 20, rowY(1), 2.0);
    const std::vector<LONG> shown = rowsInView();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 6);
    pointer.press(b.left + 3, rowY(6), 1);
    pointer.release(b.left + 3, rowY(6));
    ASSERT_TRUE(driver.keys(window, "Z"));
    EXPECT_NE(contents().find("\nZline 6\n"), std::string::npos);

    // A drag selects across rows.
    pointer.press(b.left + 3, rowY(7), 1);
    pointer.motion(b.left + 3, rowY(8));
    pointer.release(b.left + 3, rowY(8));
    ASSERT_TRUE(driver.keys(window, "-"));
    EXPECT_NE(contents().find("\nZline 6\n-line 8\n"), std::string::npos);
}

TEST_F(MultiLineString, TheBoxShowsSeveralRowsGrowsWithAWeightAndScrollsWhenTheTextIsLonger)
{
    Object *one = MUI_NewObject(MUIC_String);
    Object *rows = MUI_NewObject(MUIC_String, MultiLine, TRUE, MUIA_String_Contents, "build/\n*.o\n# comment\ntmp/");
    const sim::SizeLimits oneLine = renderer.limits(one);
    const sim::SizeLimits several = renderer.limits(rows);
    EXPECT_EQ(oneLine.maxHeight, oneLine.minHeight) << "a one-line string stays one row high";
    EXPECT_GE(several.minHeight, 3 * (oneLine.minHeight - 8) + 8);
    EXPECT_GE(several.defHeight, 5 * (oneLine.minHeight - 8) + 8);
    EXPECT_GT(several.maxHeight, 1000);

    field = rows;
    open({one, rows, rect(0)});
    rootSize(300, 500);
    EXPECT_GT(inspector.box(rows).height, several.defHeight) << "the weight gives it the room";
    EXPECT_EQ(rowsInView(), (std::vector<LONG> {0, 1, 2, 3}));

    // Every row is drawn (dark pixels in each row's band), no scroll bar.
    auto inkInRow = [&](const sim::Picture &p, LONG row) {
        const LONG bar = renderer.menuBarHeight(window);
        const sim::Box b = inspector.box(rows);
        int dark = 0;
        for (LONG y = rowY(row) - 3; y <= rowY(row) + 3; ++y) {
            for (LONG x = b.left + 4; x < b.left + 80; ++x) {
                dark += (p.at(x, y + bar) & 0xff) < 0x80;
            }
        }
        return dark;
    };
    auto barShown = [&](const sim::Picture &p) {
        const LONG bar = renderer.menuBarHeight(window);
        const sim::Box b = inspector.box(rows);
        return (p.at(b.left + b.width - 9, b.top + b.height / 2 + bar) & 0xffffff) != 0xffffff;
    };
    sim::Picture picture = renderer.picture(window);
    for (LONG row = 0; row < 4; ++row) {
        EXPECT_GT(inkInRow(picture, row), 5) << "row " << row;
    }
    EXPECT_FALSE(barShown(picture));

    std::string text;
    for (int i = 0; i < 80; ++i) {
        text += "line\n";
    }
    ASSERT_TRUE(driver.setText(rows, text));
    picture = renderer.picture(window);
    EXPECT_TRUE(barShown(picture)) << "more rows than the box: the scroll bar";
    EXPECT_EQ(rowsInView().front(), 0);
}

}  // namespace
