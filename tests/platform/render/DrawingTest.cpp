// Pictures of windows, drawn off screen with the pinned font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <devices/keymap.h>
#include <standin/desktop.h>

#include "support/SourcePath.hpp"
#include "support/TemporaryDirectory.hpp"

#include "RenderFixture.h"

namespace {

struct Rgb8 {
    int r, g, b;
};

Rgb8 rgbOf(uint32_t px)
{
    return Rgb8 {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
}

bool near(uint32_t px, Rgb8 want, int tolerance = 3)
{
    const Rgb8 c = rgbOf(px);
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

bool dark(uint32_t px)
{
    const Rgb8 c = rgbOf(px);
    return c.r < 100 && c.g < 100 && c.b < 100;
}

// Pixels of the picture inside (or outside) a box that match.
template <typename Pred>
int count(const sim::Picture &pic, const sim::Box &box, LONG offsetY, bool inside, Pred pred)
{
    int n = 0;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            const bool in = x >= box.left && x < box.left + box.width && y >= box.top + offsetY &&
                            y < box.top + offsetY + box.height;
            if (in == inside && pred(pic.at(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

// A list class whose display hook counts its calls and throws on the
// entry "boom"; entries are texts shown in four columns.
struct DisplaySpy {
    static inline int calls = 0;
    static IPTR dispatch(struct IClass *cl, Object *obj, Msg msg)
    {
        if (msg->MethodID == MUIM_List_Display) {
            const IPTR *w = reinterpret_cast<const IPTR *>(msg);
            auto *entry = reinterpret_cast<const char *>(w[1]);
            auto **array = reinterpret_cast<const char **>(w[2]);
            ++calls;
            if (entry && std::string(entry) == "boom") {
                throw std::runtime_error("display failed");
            }
            for (int c = 0; c < 4; ++c) {
                array[c] = entry ? entry : "Title";
            }
            return 0;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};

// A list class showing a status letter in column 0 and its entry, a path,
// in column 1.
struct StatusAndPath {
    static IPTR dispatch(struct IClass *cl, Object *obj, Msg msg)
    {
        if (msg->MethodID == MUIM_List_Display) {
            const IPTR *w = reinterpret_cast<const IPTR *>(msg);
            auto **array = reinterpret_cast<const char **>(w[2]);
            array[0] = "M";
            array[1] = reinterpret_cast<const char *>(w[1]);
            return 0;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};

class DrawingTest : public RenderTest {
protected:
    void TearDown() override
    {
        if (app) {
            SetAttrs(window, MUIA_Window_Open, FALSE);
            MUI_DisposeObject(app);
            app = nullptr;
        }
        if (spyClass) {
            MUI_DeleteCustomClass(spyClass);
        }
        RenderTest::TearDown();
    }

    Object *spyList(int rows, const char *boomAt = nullptr, int boomIndex = -1)
    {
        if (!spyClass) {
            spyClass = MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(DisplaySpy::dispatch));
        }
        Object *list = NewObject(spyClass->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format,
                                 "BAR,BAR,BAR,", TAG_DONE);
        std::vector<std::string> texts;
        for (int i = 0; i < rows; ++i) {
            texts.push_back(i == boomIndex ? boomAt : "Entry " + std::to_string(i));
        }
        std::vector<const char *> ptrs;
        for (const auto &t : texts) {
            ptrs.push_back(t.c_str());
        }
        ptrs.push_back(nullptr);
        DoMethod(list, MUIM_List_Insert, ptrs.data(), -1, MUIV_List_Insert_Bottom);
        return list;
    }

    struct MUI_CustomClass *spyClass = nullptr;
};

TEST_F(DrawingTest, TextIsDrawnInsideItsBoxOnly)
{
    // A text far wider than its fixed box, between two empty rectangles.
    Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents,
                                 "\033bA long bold text that does not fit in its box at all", MUIA_FixWidth, 120);
    open({rect(), text, rect()}, true);
    rootSize(400, renderer.limits(root).maxHeight);  // a row as high as its text
    const sim::Picture pic = renderer.picture(window);
    const sim::Box box = inspector.box(text);
    EXPECT_GT(count(pic, box, 0, true, dark), 50);
    EXPECT_EQ(count(pic, box, 0, false, dark), 0);
}

// A button's centred label that grew past the room its window keeps for it
// starts where it did, so that its beginning reads, and is cut at its end.
TEST_F(DrawingTest, ALabelCutWithinItsRoomShowsItsBeginning)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Commit to main");
    open({button, rect()}, true);
    ASSERT_TRUE(renderer.resize(window, 1, 1));
    const sim::Box box = inspector.box(button);
    const sim::Picture before = renderer.picture(window);
    SetAttrs(button, MUIA_Text_Contents, "Commit to feature/a-branch-name-that-runs-on-and-on");
    ASSERT_EQ(inspector.box(button), box);
    const sim::Picture after = renderer.picture(window);

    const sim::Box start {box.left, box.top, box.width * 2 / 5, box.height};
    EXPECT_GT(count(after, start, 0, true, dark), 20);
    int differing = 0;
    for (int y = start.top; y < start.top + start.height; ++y) {
        for (int x = start.left; x < start.left + start.width; ++x) {
            differing += before.at(x, y) != after.at(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(count(after, box, 0, false, dark), count(before, box, 0, false, dark));
}

TEST_F(DrawingTest, EscapesColourTextAndBrokenOnesShowTheRest)
{
    const struct {
        const char *text;
        Rgb8 colour;
        bool expect;
    } cases[] = {
        {"\033P[ff0000]Red text", {255, 0, 0}, true},
        {"\033p[00ff00]On green", {0, 255, 0}, true},
        {"\033P[ff00Broken colour", {0, 0, 0}, true},  // drawn as plain, black
        {"\033P[zzzzzz]Bad hex", {255, 0, 0}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, c.text);
        open({text});
        const sim::Picture pic = renderer.picture(window);
        const int hits = count(pic, inspector.box(text), 0, true, [&](uint32_t px) { return near(px, c.colour, 10); });
        EXPECT_EQ(hits > 5, c.expect) << hits;
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
}

// The span of the pixels of one colour inside a box, or an empty span.
struct Span {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, pixels = 0;
    bool empty() const { return pixels == 0; }
};

Span spanOf(const sim::Picture &pic, const sim::Box &box, Rgb8 colour)
{
    Span s;
    for (int y = box.top; y < box.top + box.height && y < pic.height; ++y) {
        for (int x = box.left; x < box.left + box.width && x < pic.width; ++x) {
            if (near(pic.at(x, y), colour, 8)) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
                ++s.pixels;
            }
        }
    }
    return s;
}

// Pixels of a colour (within a tolerance for the edges' blending) on the
// rows of a span, right of it, inside the box.
int rightOf(const sim::Picture &pic, const sim::Box &box, const Span &span, Rgb8 colour, int tolerance = 60)
{
    int n = 0;
    for (int y = span.top; y <= span.bottom; ++y) {
        for (int x = span.right + 2; x < box.left + box.width && x < pic.width; ++x) {
            n += near(pic.at(x, y), colour, tolerance);
        }
    }
    return n;
}

// ESC B keeps the style in force and ESC F brings it back: a background
// set between them covers its word alone, and the text after it has the
// colour it had before (also when the pairs nest).
TEST_F(DrawingTest, KeptStyleComesBackAfterItsSpan)
{
    Object *single = MUI_NewObject(MUIC_Text, MUIA_Text_Contents,
                                   "\033P[0000c0]plain \033B\033p[00ff00]word\033F and the rest in blue");
    Object *nested = MUI_NewObject(
        MUIC_Text, MUIA_Text_Contents,
        "\033B\033P[0000c0]blue \033B\033p[00ff00]word\033F blue again\033F black at the end of the line");
    open({single, nested});
    const sim::Picture pic = renderer.picture(window);
    for (Object *text : {single, nested}) {
        SCOPED_TRACE(text == single ? "single" : "nested");
        const sim::Box box = inspector.box(text);
        const Span green = spanOf(pic, box, {0, 255, 0});
        ASSERT_FALSE(green.empty());
        // Not as wide as the rest of the line, which follows it in blue.
        EXPECT_GT(rightOf(pic, box, green, {0, 0, 192}), 20);
    }
    // The outer pair brought black back.
    const sim::Box box = inspector.box(nested);
    const Span blue = spanOf(pic, box, {0, 0, 192});
    ASSERT_FALSE(blue.empty());
    EXPECT_GT(rightOf(pic, box, blue, {0, 0, 0}), 20);
}

// A Floattext row a line wraps onto has the style in force where the line
// was broken: a coloured line is coloured on every row, and a background
// span that a break cuts goes on after it, then ends.
TEST_F(DrawingTest, WrappedFloattextRowsKeepTheirStyle)
{
    const std::string text = "\033P[c00000]every word of this long removed line stays red on each of its rows\n"
                             "\033B\033p[00ff00]a green span that runs over a break\033F plain words after it";
    Object *floattext = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, text.c_str());
    open({floattext});
    rootSize(120, 400);
    const auto rows = inspector.rows(floattext);
    size_t redRows = 0;  // the first line's rows
    while (redRows < rows.size() && rows[redRows].at(0).find("green") == std::string::npos) {
        ++redRows;
    }
    ASSERT_GE(redRows, 3u);
    ASSERT_GE(rows.size(), redRows + 3);  // the span's two rows at least, then the words after it
    const sim::Picture pic = renderer.picture(window);
    const sim::Box box = inspector.box(floattext);
    auto rowBox = [&](size_t row) {
        return sim::Box {box.left, box.top + 2 + static_cast<LONG>(row) * MUIV_List_LineHeight, box.width,
                         MUIV_List_LineHeight};
    };
    ASSERT_LE(rowBox(rows.size() - 1).top + MUIV_List_LineHeight, box.top + box.height);
    for (size_t row = 0; row < redRows; ++row) {
        SCOPED_TRACE(rows[row].at(0));
        EXPECT_GT(spanOf(pic, rowBox(row), {192, 0, 0}).pixels, 5);
        EXPECT_TRUE(spanOf(pic, rowBox(row), {0, 0, 0}).empty());
    }
    EXPECT_FALSE(spanOf(pic, rowBox(redRows), {0, 255, 0}).empty());
    EXPECT_FALSE(spanOf(pic, rowBox(redRows + 1), {0, 255, 0}).empty()) << rows[redRows + 1].at(0);
    const size_t last = rows.size() - 1;
    EXPECT_TRUE(spanOf(pic, rowBox(last), {0, 255, 0}).empty()) << rows[last].at(0);
    EXPECT_FALSE(spanOf(pic, rowBox(last), {0, 0, 0}).empty()) << rows[last].at(0);
}

// Names whose bytes are not UTF-8 reach pango as valid text, so nothing is
// warned on the standard error; each bad byte is drawn as one mark, as
// pango draws it.
TEST_F(DrawingTest, BytesThatAreNotUtf8AreDrawnWithoutWarnings)
{
    Object *list = textList(0);
    for (const char *name : {"caf\xe9.txt", "\xff\xfe", "half \xc3", "\xe2\x82 cut", "plain.txt", "\xed\xa0\x80"}) {
        DoMethod(list, MUIM_List_InsertSingle, name, MUIV_List_Insert_Bottom);
    }
    Object *none = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "ab");
    Object *one = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "a\xff" "b");
    Object *two = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "a\xff\xfe" "b");
    Object *mark = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "a\xef\xbf\xbd" "b");
    testing::internal::CaptureStderr();
    open({list, none, one, two, mark});
    const sim::Picture pic = renderer.picture(window);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings.find("Invalid UTF-8"), std::string::npos) << warnings;
    EXPECT_EQ(count(pic, inspector.box(list), 0, true, dark) > 50, true);
    const LONG plain = renderer.limits(none).defWidth;
    const LONG oneMark = renderer.limits(one).defWidth - plain;
    EXPECT_GT(oneMark, 3);
    EXPECT_EQ(renderer.limits(mark).defWidth - plain, oneMark);
    EXPECT_NEAR(renderer.limits(two).defWidth - plain, 2 * oneMark, 1);
}

// With AutoLineHeight a row of two lines is drawn two lines high: its
// second line (pen 8 here) lies in the row's lower half, the active fill
// covers both, and rows further down start lower.
TEST_F(DrawingTest, RowsOfTwoLinesAreDrawnWhole)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_AutoLineHeight, TRUE);
    for (int i = 0; i < 6; ++i) {
        const std::string text = "\033bSubject " + std::to_string(i) + "\033n\n\0338Author " + std::to_string(i);
        DoMethod(list, MUIM_List_InsertSingle, text.c_str(), MUIV_List_Insert_Bottom);
    }
    open({list});
    rootSize(200, 5 * MUIV_List_LineHeight + 4);
    ASSERT_TRUE(driver.select(list, 1));
    const sim::Picture pic = renderer.picture(window);
    const sim::Box b = inspector.box(list);
    constexpr LONG line = MUIV_List_LineHeight;
    auto lineBox = [&](LONG lineIndex) { return sim::Box {b.left + 2, b.top + 2 + lineIndex * line, b.width - 20, line}; };
    const Rgb8 pen8 {204, 26, 26};
    auto reds = [&](LONG lineIndex) {
        return count(pic, lineBox(lineIndex), 0, true, [&](uint32_t px) { return near(px, pen8, 40); });
    };
    EXPECT_EQ(reds(0), 0) << "row 0's subject";
    EXPECT_GT(reds(1), 10) << "row 0's author";
    EXPECT_GT(reds(3), 10) << "row 1's author, on the active fill";
    EXPECT_EQ(reds(4), 0) << "row 2's subject";
    const Rgb8 active {61, 102, 178};
    EXPECT_TRUE(near(pic.at(b.left + 3, b.top + 2 + 2 * line + 2), active));
    EXPECT_TRUE(near(pic.at(b.left + 3, b.top + 2 + 4 * line - 2), active));
    EXPECT_FALSE(near(pic.at(b.left + 3, b.top + 2 + 4 * line + 2), active));
    // A person's point on a second line names its row.
    EXPECT_EQ(sim::desktop::listRowAt(list, b.top + 2 + 3 * line + 4), 1);
    EXPECT_EQ(sim::desktop::listRowAt(list, b.top + 2 + 4 * line + 4), 2);
}

// A list whose owner scrolls it (MUIA_List_ScrollerPos None) draws no
// scroll bar of its own: its rows reach its right edge, and a point there
// is a row. A scroll group with AutoBars shows a bar only while its
// contents are larger than the view that way.
TEST_F(DrawingTest, ScrollBarsTheProgramTurnedOffAreNotDrawn)
{
    Object *withBar = textList(40);
    Object *without = textList(40);
    SetAttrs(without, MUIA_List_ScrollerPos, MUIV_List_ScrollerPos_None, TAG_DONE);
    Object *small = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "fits");
    Object *autoBars = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_AutoBars, TRUE, MUIA_Scrollgroup_Contents,
                                     MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, small));
    Object *big = MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 150, MUIA_FixHeight, 300);
    Object *tall = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_AutoBars, TRUE, MUIA_Scrollgroup_Contents,
                                 MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, big));
    Object *always = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_Contents,
                                   MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child,
                                                 MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "fits")));
    open({withBar, without, autoBars, tall, always}, true, 4);
    rootSize(5 * 200 + 4 * 4, 200);
    const sim::Picture pic = renderer.picture(window);
    const Rgb8 track {191, 191, 191};
    const Rgb8 knob {140, 140, 140};
    const auto tracksIn = [&](LONG x, LONG y, LONG w, LONG h) {
        return count(pic, sim::Box {x, y, w, h}, 0, true,
                     [&](uint32_t px) { return near(px, track, 2) || near(px, knob, 2); });
    };
    // The bars' pixels in the strips where an object's bars would be (the
    // corner between them left out).
    const auto rightStrip = [&](Object *obj) {
        const sim::Box g = inspector.box(obj);
        return tracksIn(g.left + g.width - 14, g.top, 14, g.height - 14);
    };
    const auto bottomStrip = [&](Object *obj) {
        const sim::Box g = inspector.box(obj);
        return tracksIn(g.left, g.top + g.height - 14, g.width - 14, 14);
    };
    EXPECT_GT(rightStrip(withBar), 1000);
    EXPECT_EQ(rightStrip(without), 0);
    const sim::Box b = inspector.box(without);
    const LONG edgeX = b.left + b.width - 4;
    const sim::desktop::PointerTarget t = sim::desktop::pointerTarget(window, edgeX, b.top + 20);
    EXPECT_EQ(t.kind, sim::desktop::TargetKind::ListRow);
    EXPECT_EQ(t.index, 1);
    EXPECT_EQ(rightStrip(autoBars) + bottomStrip(autoBars), 0) << "contents that fit: no bars";
    EXPECT_GT(rightStrip(always), 1000) << "without AutoBars both bars show";
    EXPECT_GT(bottomStrip(always), 1000);
    // Taller than the view, but as narrow: the vertical bar alone.
    EXPECT_GT(rightStrip(tall), 1000) << "the vertical bar";
    EXPECT_EQ(bottomStrip(tall), 0) << "no horizontal bar";
}

TEST_F(DrawingTest, ActiveRowAndMarksAreDrawnInTheirColours)
{
    Object *list = textList(10);
    Object *multi = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                  MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_MultiSelect,
                                  MUIV_List_MultiSelect_Default);
    for (const char *t : {"a", "b", "c", "d", "e"}) {
        DoMethod(multi, MUIM_List_InsertSingle, t, MUIV_List_Insert_Bottom);
    }
    open({list, multi}, true, 4);
    ASSERT_TRUE(driver.select(list, 2));
    ASSERT_TRUE(driver.mark(multi, {1, 3}));
    const sim::Picture pic = renderer.picture(window);
    auto rowPixel = [&](Object *l, int row) {
        const sim::Box b = inspector.box(l);
        return pic.at(b.left + 3, b.top + 2 + row * MUIV_List_LineHeight + 8);
    };
    const Rgb8 active {61, 102, 178};
    const Rgb8 marked {183, 204, 232};
    const Rgb8 plain {255, 255, 255};
    EXPECT_TRUE(near(rowPixel(list, 2), active));
    EXPECT_TRUE(near(rowPixel(list, 1), plain));
    EXPECT_TRUE(near(rowPixel(multi, 1), marked));
    EXPECT_TRUE(near(rowPixel(multi, 3), active));  // the last marked entry is the active one
    EXPECT_TRUE(near(rowPixel(multi, 2), plain));

    // A change of the active entry is drawn again.
    ASSERT_TRUE(driver.select(list, 5));
    const sim::Picture after = renderer.picture(window);
    const sim::Box b = inspector.box(list);
    EXPECT_TRUE(near(after.at(b.left + 3, b.top + 2 + 5 * 16 + 8), active));
    EXPECT_TRUE(near(after.at(b.left + 3, b.top + 2 + 2 * 16 + 8), plain));

    // Where rows are marked, an active row that is not among them is only
    // outlined: it does not read as chosen.
    SetAttrs(multi, MUIA_List_Active, 2, TAG_DONE);
    const sim::Picture outlined = renderer.picture(window);
    const sim::Box m = inspector.box(multi);
    EXPECT_TRUE(near(outlined.at(m.left + 3, m.top + 2 + 2 * 16 + 8), plain));
    EXPECT_TRUE(near(outlined.at(m.left + 2, m.top + 2 + 2 * 16 + 8), active)) << "its outline";
    EXPECT_TRUE(near(outlined.at(m.left + 3, m.top + 2 + 3 * 16 + 8), marked));
    EXPECT_TRUE(near(outlined.at(m.left + 3, m.top + 2 + 1 * 16 + 8), marked));
}

// The window's active object is drawn with a one-pixel frame in the
// highlight pen just inside its box, whatever its class; the frame moves
// with Tab and is gone when no object is active.
TEST_F(DrawingTest, TheActiveObjectIsFramedAndTheFrameMovesWithTab)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Go");
    Object *list = textList(3);
    Object *string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "text");
    for (Object *o : {button, list, string}) {
        SetAttrs(o, MUIA_CycleChain, 1);
    }
    open({button, list, string}, false, 4);
    rootSize(200, renderer.limits(root).defHeight);
    // The share of the box's outermost ring drawn in the pen.
    const auto framed = [this](const sim::Picture &pic, Object *obj) {
        const sim::Box b = inspector.box(obj);
        int on = 0;
        int all = 0;
        for (int x = b.left; x < b.left + b.width; ++x) {
            for (int y : {static_cast<int>(b.top), static_cast<int>(b.top + b.height - 1)}) {
                on += near(pic.at(x, y), Rgb8 {26, 89, 217}, 8);
                ++all;
            }
        }
        for (int y = b.top; y < b.top + b.height; ++y) {
            for (int x : {static_cast<int>(b.left), static_cast<int>(b.left + b.width - 1)}) {
                on += near(pic.at(x, y), Rgb8 {26, 89, 217}, 8);
                ++all;
            }
        }
        return static_cast<double>(on) / all;
    };
    const std::vector<Object *> objects {button, list, string};
    sim::Picture pic = renderer.picture(window);
    for (Object *o : objects) {
        EXPECT_EQ(framed(pic, o), 0.0) << "no active object, no frame";
    }
    for (Object *active : objects) {
        ASSERT_TRUE(driver.key(window, RAWKEY_TAB, 0));
        ASSERT_EQ(reinterpret_cast<Object *>(get(window, MUIA_Window_ActiveObject)), active);
        pic = renderer.picture(window);
        for (Object *o : objects) {
            if (o == active) {
                EXPECT_EQ(framed(pic, o), 1.0) << inspector.className(o);
            } else {
                EXPECT_EQ(framed(pic, o), 0.0) << inspector.className(o);
            }
        }
    }
    SetAttrs(window, MUIA_Window_ActiveObject, nullptr);
    EXPECT_EQ(framed(renderer.picture(window), string), 0.0);
}

// A column as wide as its contents keeps its width beside a path far wider
// than the list; the path, in the last column, is cut on the right.
TEST_F(DrawingTest, TooWideListCutsItsLastColumnOnly)
{
    struct MUI_CustomClass *cls =
        MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(StatusAndPath::dispatch));
    const std::string shortPath = "src/a/file.txt";
    const std::string longPath = shortPath + std::string(200, 'x') + ".txt";
    auto rowOf = [&](const std::string &path) {
        Object *list = NewObject(cls->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format,
                                 "COL=1 PREPARSE \033c MAXWIDTH=-1 BAR,COL=0 PREPARSE \033l", TAG_DONE);
        DoMethod(list, MUIM_List_InsertSingle, path.c_str(), MUIV_List_Insert_Bottom);
        open({list});
        rootSize(300, 100);
        const sim::Picture pic = renderer.picture(window);
        const sim::Box b = inspector.box(list);
        std::vector<uint32_t> row;
        for (int y = b.top + 2; y < b.top + 2 + MUIV_List_LineHeight; ++y) {
            for (int x = b.left; x < b.left + 60; ++x) {  // the status and the path's start
                row.push_back(pic.at(x, y));
            }
        }
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
        return row;
    };
    const std::vector<uint32_t> fits = rowOf(shortPath);
    EXPECT_TRUE(rowOf(longPath) == fits);
    MUI_DeleteCustomClass(cls);
}

// MINWIDTH and MAXWIDTH are shares of the list's width: a column's bar
// moves with the list's width by that share (a width in pixels would keep
// it in place), and -1 keeps the column as wide as its widest entry.
TEST_F(DrawingTest, ColumnLimitsArePercentagesOfTheListsWidth)
{
    struct MUI_CustomClass *cls =
        MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(StatusAndPath::dispatch));
    // The x of the first column's bar, in the list: the first pixel column of
    // the row that is off the row's ground from top to bottom (no glyph is).
    auto barAt = [&](const char *format, const std::string &status, LONG width) {
        Object *list = NewObject(cls->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format, format, TAG_DONE);
        DoMethod(list, MUIM_List_InsertSingle, status.c_str(), MUIV_List_Insert_Bottom);
        open({list});
        rootSize(width, 100);
        const sim::Picture pic = renderer.picture(window);
        const sim::Box b = inspector.box(list);
        const int top = b.top + 2;
        const uint32_t ground = pic.at(b.left + b.width - 30, top + 8);
        int found = -1;
        for (int x = b.left + 4; x < b.left + b.width - 20 && found < 0; ++x) {
            bool line = true;
            for (int y = top; line && y < top + MUIV_List_LineHeight - 1; ++y) {
                line = pic.at(x, y) != ground;
            }
            if (line) {
                found = x - b.left;
            }
        }
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
        return found;
    };
    const std::string wide(120, '=');  // no glyph fills a row top to bottom
    struct Case {
        const char *format;
        std::string status;
        int moves;  // how far the bar moves when the list grows by 100 px
    } cases[] = {
        {"COL=1 MAXWIDTH=50 BAR,COL=0", wide, 50},
        {"COL=1 MINWIDTH=40 BAR,COL=0", "=", 40},
        {"COL=1 MINWIDTH=40 MAXWIDTH=20 BAR,COL=0", wide, 40},
        {"COL=1 MAXWIDTH=-1 BAR,COL=0", "==", 0},
        {"COL=1 MINWIDTH=-1 BAR,COL=0", "==", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const int narrow = barAt(c.format, c.status, 300);
        const int broad = barAt(c.format, c.status, 400);
        ASSERT_GE(narrow, 0);
        ASSERT_GE(broad, 0);
        EXPECT_NEAR(broad - narrow, c.moves, 1);
    }
    MUI_DeleteCustomClass(cls);
}

// The x of the first column's bar in a list's first row, counted from the
// list's left edge: the first pixel column off the row's ground from top to
// bottom (no glyph is); -1 for none.
int firstBarAt(const sim::Picture &pic, const sim::Box &b)
{
    const int top = b.top + 2;
    const uint32_t ground = pic.at(b.left + b.width - 30, top + 8);
    for (int x = b.left + 4; x < b.left + b.width - 20; ++x) {
        bool line = true;
        for (int y = top; line && y < top + MUIV_List_LineHeight - 1; ++y) {
            line = pic.at(x, y) != ground;
        }
        if (line) {
            return x - b.left;
        }
    }
    return -1;
}

// A column is as wide as its widest entry, whether that entry is in view or
// not: scrolling from end to end never moves the bar, and the entry far
// below sets it from the first picture on.
TEST_F(DrawingTest, ColumnBarsStayWhileTheListScrolls)
{
    struct MUI_CustomClass *cls =
        MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(StatusAndPath::dispatch));
    Object *list = NewObject(cls->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                             MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format,
                             "COL=1 MAXWIDTH=-1 BAR,COL=0", TAG_DONE);
    const std::string wide(30, '=');
    for (int i = 0; i < 60; ++i) {
        DoMethod(list, MUIM_List_InsertSingle, i == 59 ? wide.c_str() : "=", MUIV_List_Insert_Bottom);
    }
    open({list});
    rootSize(400, 100);
    const sim::Box b = inspector.box(list);
    const int atTop = firstBarAt(renderer.picture(window), b);
    ASSERT_GT(atTop, 100);  // thirty "=" are wider than that
    for (LONG pixel = 0; pixel <= getLong(list, MUIA_List_TotalPixel); pixel += 64) {
        ASSERT_TRUE(driver.scrollTo(list, pixel));
        EXPECT_EQ(firstBarAt(renderer.picture(window), b), atTop) << "scrolled to " << pixel;
    }
    ASSERT_TRUE(driver.scrollToEnd(list));
    EXPECT_EQ(firstBarAt(renderer.picture(window), b), atTop);

    // The widest entry removed, and another inserted out of view: the
    // column follows.
    DoMethod(list, MUIM_List_Remove, 59);
    ASSERT_TRUE(driver.scrollTo(list, 0));
    const int narrow = firstBarAt(renderer.picture(window), b);
    EXPECT_LT(narrow, 40);
    DoMethod(list, MUIM_List_InsertSingle, wide.c_str(), 30);
    EXPECT_EQ(firstBarAt(renderer.picture(window), b), atTop);
    SetAttrs(window, MUIA_Window_Open, FALSE);
    MUI_DisposeObject(app);
    app = nullptr;
    MUI_DeleteCustomClass(cls);
}

// In the fixed font the widths of many entries are counted rather than laid
// out: a column is as wide as the text drawn, whatever its escapes, tabs
// and characters.
TEST_F(DrawingTest, ColumnWidthsAreTheDrawnTextsWidths)
{
    struct MUI_CustomClass *cls =
        MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(StatusAndPath::dispatch));
    const char *texts[] = {
        "plain == text",
        "\033bbold\033n \0338pen\033u under",
        "\033P[cc2020]red\033P[xyz] pen",
        "a\tb",
        "abcdefgh\tb",
        "==\033i\033B\tslant\033F=",
        "\xc3\xbcml\xc3\xa4ut",
        "bad \xff byte",
        "lit\033-\033bral",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        Object *list = NewObject(cls->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format,
                                 "COL=1 BAR,COL=0", MUIA_Font, MUIV_Font_Fixed, TAG_DONE);
        DoMethod(list, MUIM_List_InsertSingle, text, MUIV_List_Insert_Bottom);
        DoMethod(list, MUIM_List_InsertSingle, "=", MUIV_List_Insert_Bottom);
        Object *shown = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, text, MUIA_Font, MUIV_Font_Fixed,
                                      MUIA_Text_SetMax, TRUE);
        Object *line = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE);
        DoMethod(line, MUIM_Family_AddTail, shown);
        DoMethod(line, MUIM_Family_AddTail, rect());
        open({list, line});
        rootSize(600, 200);
        const int bar = firstBarAt(renderer.picture(window), inspector.box(list));
        // The list's frame and the cell's padding on either side, the bar
        // on the cell's last pixel column.
        EXPECT_EQ(bar, 2 + 4 + inspector.box(shown).width + 4 - 1);
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
    MUI_DeleteCustomClass(cls);
}

// A list whose rows scroll sideways keeps a strip below its rows for their
// scroll bar, which shows while a row is wider than the list; the rows the
// list shows do not change with what they hold.
TEST_F(DrawingTest, SidewaysBarShowsWhileRowsAreWiderThanTheList)
{
    Object *list = textList(3);
    SetAttrs(list, MUIA_List_HScrollerVisibility, 1);
    open({list});
    rootSize(300, 200);
    const sim::Box b = inspector.box(list);
    const LONG rows = getLong(list, MUIA_List_Visible);
    // The strip's middle, left of the vertical bar's corner.
    const int stripX = b.left + 40;
    const int stripY = b.top + b.height - 2 - 6;
    const uint32_t bare = renderer.picture(window).at(stripX, stripY);
    EXPECT_TRUE(near(bare, Rgb8 {217, 217, 217}));  // the window's ground

    const std::string wide(200, 'w');
    DoMethod(list, MUIM_List_InsertSingle, wide.c_str(), MUIV_List_Insert_Bottom);
    const uint32_t barred = renderer.picture(window).at(stripX, stripY);
    EXPECT_FALSE(near(barred, Rgb8 {217, 217, 217}));
    EXPECT_FALSE(near(barred, Rgb8 {255, 255, 255}));
    EXPECT_EQ(getLong(list, MUIA_List_Visible), rows);
    // The strip is no row: the last row shown ends above it.
    EXPECT_LE(2 + rows * MUIV_List_LineHeight, b.height - 2 - 12);
}

// A list showing its end (as the output log does) goes on showing it when
// its window shrinks, and its scroll bar's knob sits at the track's bottom.
TEST_F(DrawingTest, AListAtItsEndStaysThereWhenItsWindowShrinks)
{
    Object *list = spyList(40);
    open({list});
    rootSize(300, 400);
    DoMethod(list, MUIM_List_Jump, MUIV_List_Jump_Bottom);
    renderer.picture(window);
    rootSize(300, 150);
    const sim::Picture pic = renderer.picture(window);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel),
              getLong(list, MUIA_List_TotalPixel) - getLong(list, MUIA_List_VisiblePixel));
    // The track's top is bare, its bottom covered by the knob.
    const sim::Box b = inspector.box(list);
    const int barX = b.left + b.width - 7;
    EXPECT_NE(pic.at(barX, b.top + b.height - 5), pic.at(barX, b.top + 5));
}

TEST_F(DrawingTest, DisabledButtonLooksDifferentAndIsUnreachable)
{
    Object *enabledButton = MUI_MakeObject(MUIO_Button, "Same");
    Object *disabledButton = MUI_MakeObject(MUIO_Button, "Same");
    SetAttrs(disabledButton, MUIA_Disabled, TRUE);
    open({enabledButton, disabledButton}, true, 0);
    rootSize(200, inspector.box(enabledButton).height);
    const sim::Picture pic = renderer.picture(window);
    const sim::Box a = inspector.box(enabledButton);
    const sim::Box b = inspector.box(disabledButton);
    ASSERT_EQ(a.width, b.width);
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            differing += pic.at(a.left + x, a.top + y) != pic.at(b.left + x, b.top + y);
        }
    }
    EXPECT_GT(differing, a.width * a.height / 2);
    EXPECT_FALSE(driver.click(disabledButton));

    // Pressed is drawn differently from normal too.
    ASSERT_TRUE(driver.press(enabledButton));
    const sim::Picture pressed = renderer.picture(window);
    EXPECT_NE(pressed.at(a.left + 4, a.top + a.height / 2), pic.at(a.left + 4, a.top + a.height / 2));
    ASSERT_TRUE(driver.release(enabledButton));
}

// Each entry is read once to measure its columns; from then on a picture
// reads only the rows in view, and an entry redrawn is read once.
TEST_F(DrawingTest, LongListReadsEachEntryOnceThenOnlyTheVisibleRows)
{
    Object *list = spyList(10000);
    open({list});
    DisplaySpy::calls = 0;
    renderer.redraw(window);
    const LONG visible = getLong(list, MUIA_List_Visible);
    EXPECT_GE(DisplaySpy::calls, 10000);
    EXPECT_LE(DisplaySpy::calls, 10000 + visible + 1);

    // Scrolled to the end, the last rows are read.
    ASSERT_TRUE(driver.scrollToEnd(list));
    DisplaySpy::calls = 0;
    renderer.redraw(window);
    EXPECT_GT(DisplaySpy::calls, 0);
    EXPECT_LE(DisplaySpy::calls, visible + 1);

    // One row redrawn reads one row, in view or not.
    DisplaySpy::calls = 0;
    DoMethod(list, MUIM_List_Redraw, 9995);
    renderer.redraw(window);
    EXPECT_EQ(DisplaySpy::calls, 1);
    DisplaySpy::calls = 0;
    DoMethod(list, MUIM_List_Redraw, 5);  // out of view
    renderer.redraw(window);
    EXPECT_EQ(DisplaySpy::calls, 1);

    // New entries are read once each.
    std::vector<const char *> more(100, "More");
    more.push_back(nullptr);
    DoMethod(list, MUIM_List_Insert, more.data(), -1, MUIV_List_Insert_Top);
    DisplaySpy::calls = 0;
    renderer.redraw(window);
    EXPECT_GE(DisplaySpy::calls, 100);
    EXPECT_LE(DisplaySpy::calls, 100 + visible + 1);
}

TEST_F(DrawingTest, ThrowingDisplayHookDrawsTheRowsItHas)
{
    Object *list = spyList(10, "boom", 4);
    open({list});
    const sim::Picture pic = renderer.picture(window);
    EXPECT_FALSE(pic.empty());
    EXPECT_TRUE(inspector.expectError("exception"));
    const sim::Box b = inspector.box(list);
    const sim::Box row0 {b.left + 2, b.top + 2, b.width - 20, 16};
    EXPECT_GT(count(pic, row0, 0, true, dark), 10);  // rows before the failure are drawn
}

TEST_F(DrawingTest, PictureFilesGiveTheirSizeAndAreDrawn)
{
    TemporaryDirectory dir;
    const std::string file = dir.file("button.png");
    open({MUI_MakeObject(MUIO_Button, "Picture")});
    ASSERT_TRUE(renderer.savePicture(window, file));
    const sim::Picture source = sim::readPicture(file);
    SetAttrs(window, MUIA_Window_Open, FALSE);
    MUI_DisposeObject(app);
    app = nullptr;

    const std::string spec = "5:" + file;
    Object *image = MUI_NewObject(MUIC_Image, MUIA_Image_Spec, spec.c_str());
    Object *dtpic = MUI_NewObject(MUIC_Dtpic, MUIA_Dtpic_Name, file.c_str());
    open({image, dtpic}, true, 0);
    const sim::Picture pic = renderer.picture(window);
    for (Object *o : {image, dtpic}) {
        const sim::Box b = inspector.box(o);
        EXPECT_EQ(b.width, source.width);
        EXPECT_EQ(b.height, source.height);
        EXPECT_EQ(pic.at(b.left + b.width / 2, b.top + b.height / 2), source.at(source.width / 2, source.height / 2));
    }
}

TEST_F(DrawingTest, MissingPictureDrawsAnEmptyBoxOfTheSizeAsked)
{
    Object *pic = MUI_NewObject(MUIC_Dtpic, MUIA_Dtpic_Name, "/nonexistent/picture.png", MUIA_FixWidth, 30, MUIA_FixHeight, 20);
    Object *image = MUI_NewObject(MUIC_Image, MUIA_Image_Spec, "5:/nonexistent/image.png");
    open({pic, image});
    EXPECT_EQ(inspector.box(pic).width, 30);
    EXPECT_EQ(inspector.box(pic).height, 20);
    EXPECT_FALSE(renderer.picture(window).empty());
}

TEST_F(DrawingTest, SavedPictureIsAPngOfTheWindowSize)
{
    TemporaryDirectory dir;
    open({MUI_MakeObject(MUIO_Button, "Save")});
    const std::string path = dir.file("window.png");
    ASSERT_TRUE(renderer.savePicture(window, path));
    const sim::Picture pic = sim::readPicture(path);
    const sim::Box size = renderer.windowBox(window);
    EXPECT_EQ(pic.width, size.width);
    EXPECT_EQ(pic.height, size.height);
    EXPECT_EQ(pic.pixels, renderer.picture(window).pixels);

    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_FALSE(renderer.savePicture(window, path));  // a closed window has no picture
}

TEST_F(DrawingTest, EveryOpenWindowGetsItsPicture)
{
    TemporaryDirectory dir;
    root = MUI_MakeObject(MUIO_Button, "Main");
    window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root);
    Object *second = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_MakeObject(MUIO_Button, "Second"));
    Object *closed = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_MakeObject(MUIO_Button, "Closed"));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, MUIA_Application_Window, closed,
                        MUIA_Application_Window, second);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    SetAttrs(second, MUIA_Window_Open, TRUE);

    const auto files = renderer.savePictures(app, dir.file("run.png"));
    ASSERT_EQ(files, (std::vector<std::string> {dir.file("run.png"), dir.file("run-2.png")}));
    EXPECT_EQ(sim::readPicture(files[0]).width, renderer.windowBox(window).width);
    EXPECT_EQ(sim::readPicture(files[1]).width, renderer.windowBox(second).width);
    SetAttrs(second, MUIA_Window_Open, FALSE);
}

// Every class the program shows, in one window with a menu bar: each gets a
// box and draws without a protocol error. QUILLMERE_PICTURE_DIR keeps the
// picture to look at.
TEST_F(DrawingTest, EveryClassIsDrawn)
{
    static const char *cycleEntries[] = {"Cycle one", "Two", nullptr};
    static const char *radioEntries[] = {"Radio one", "Radio two", nullptr};
    Object *pages = MUI_NewObject(
        MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child,
        MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "First tab"),
                      MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Second tab")),
        MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "\033cPage \033ione\033n of two"),
        MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Page two"));
    Object *withImage = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "An image \033I[19] inside a text");
    Object *string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "Active string", MUIA_CycleChain, 1);
    Object *placeholder = MUI_NewObject(MUIC_String, MUIA_String_Placeholder, "Placeholder");
    Object *check = MUI_MakeObject(MUIO_Checkmark, "Check");
    SetAttrs(check, MUIA_Selected, TRUE);
    Object *pen = MUI_NewObject(MUIC_Pendisplay);
    DoMethod(pen, MUIM_Pendisplay_SetRGB, 0xff000000UL, 0x80000000UL, 0);
    Object *objects = MUI_NewObject(
        MUIC_Group, MUIA_Group_Columns, 2, MUIA_Group_Child, MUI_MakeObject(MUIO_Label, "\033rLabel", 0),
        MUIA_Group_Child, MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, cycleEntries), MUIA_Group_Child, check,
        MUIA_Group_Child, MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, radioEntries), MUIA_Group_Child,
        MUI_NewObject(MUIC_Slider, MUIA_Numeric_Value, 30), MUIA_Group_Child,
        MUI_NewObject(MUIC_Numeric, MUIA_Numeric_Value, 7, MUIA_Numeric_Format, "%ld files"), MUIA_Group_Child, pen,
        MUIA_Group_Child, MUI_NewObject(MUIC_Poppen), MUIA_Group_Child, string, MUIA_Group_Child, placeholder,
        MUIA_Group_Child, MUI_MakeObject(MUIO_PopButton, MUII_PopFile), MUIA_Group_Child,
        MUI_MakeObject(MUIO_PopButton, MUII_PopDrawer));
    Object *editor = MUI_NewObject(MUIC_TextEditor, MUIA_TextEditor_Contents, "Editor line one\nline two");
    Object *bar = MUI_NewObject(MUIC_Rectangle, MUIA_Rectangle_HBar, TRUE, MUIA_Rectangle_BarTitle, "Bar title");
    Object *scroll = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_Contents,
                                   MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, textList(3)));
    Object *split = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, editor, MUIA_Group_Child,
                                  MUI_NewObject(MUIC_Balance), MUIA_Group_Child, scroll);
    Object *disabled = MUI_MakeObject(MUIO_Button, "Disabled");
    SetAttrs(disabled, MUIA_Disabled, TRUE);
    root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, pages, MUIA_Group_Child, withImage, MUIA_Group_Child, objects, MUIA_Group_Child, bar,
                         MUIA_Group_Child, split, MUIA_Group_Child, disabled);
    window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root);
    Object *strip = MUI_NewObject(
        MUIC_Menustrip, MUIA_Family_Child,
        MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Project", MUIA_Family_Child,
                      MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Quit", TAG_DONE)),
        MUIA_Family_Child, MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Edit", MUIA_Menu_Enabled, FALSE));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, MUIA_Application_Menustrip, strip);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    SetAttrs(window, MUIA_Window_ActiveObject, string);

    const sim::Picture pic = renderer.picture(window);
    const sim::Box size = renderer.windowBox(window);
    EXPECT_EQ(pic.width, size.width);
    EXPECT_EQ(pic.height, size.height + renderer.menuBarHeight(window));
    EXPECT_GT(renderer.menuBarHeight(window), 0);
    for (Object *o : inspector.find(root, [&](Object *o) { return inspector.visible(o); })) {
        EXPECT_GT(inspector.box(o).width, 0) << inspector.className(o);
    }
    if (const char *dir = std::getenv("QUILLMERE_PICTURE_DIR")) {
        renderer.savePicture(window, std::string(dir) + "/every-class.png");
    }
}

// A small window drawn with the pinned font, compared with the picture kept
// beside this test. QUILLMERE_UPDATE_GOLDEN=1 writes it anew after an
// intended change of drawing.
TEST_F(DrawingTest, SmallWindowMatchesItsGoldenPicture)
{
    static const char *entries[] = {"First", "Second", nullptr};
    Object *list = textList(6, "BAR,");
    SetAttrs(list, MUIA_List_Active, 1);
    Object *string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "Hello, world");
    Object *buttons = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, MUI_MakeObject(MUIO_Button, "_OK"),
                                    MUIA_Group_Child, MUI_MakeObject(MUIO_Button, "Cancel"));
    Object *group = MUI_NewObject(MUIC_Group, MUIA_Frame, MUIV_Frame_Group, MUIA_FrameTitle, "Options",
                                  MUIA_Group_Child, MUI_MakeObject(MUIO_Label, "Name", 0), MUIA_Group_Child,
                                  MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, entries));
    open({group, list, string, buttons}, false, 4);
    rootSize(260, renderer.limits(root).defHeight);
    const sim::Picture pic = renderer.picture(window);
    const auto golden = sourceFile(__FILE__).parent_path() / "golden" / "small-window.png";
    if (std::getenv("QUILLMERE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(renderer.savePicture(window, golden.string()));
    }
    const sim::Picture want = sim::readPicture(golden.string());
    ASSERT_EQ(want.width, pic.width);
    ASSERT_EQ(want.height, pic.height);
    int off = 0;
    for (size_t i = 0; i < pic.pixels.size(); ++i) {
        const Rgb8 a = rgbOf(pic.pixels[i]);
        off += !near(want.pixels[i], a, 24);
    }
    EXPECT_LE(off, static_cast<int>(pic.pixels.size() / 1000)) << "pixels off: " << off;
}

}  // namespace

namespace {

// The dark pixels of each row of the box, from its top.
std::vector<int> darkRows(const sim::Picture &pic, const sim::Box &box)
{
    std::vector<int> rows;
    for (int y = box.top; y < box.top + box.height; ++y) {
        int n = 0;
        for (int x = box.left; x < box.left + box.width; ++x) {
            n += dark(pic.at(x, y));
        }
        rows.push_back(n);
    }
    return rows;
}

// A made button's key is underlined: the button of "_Save" shows a row of
// dark pixels under its first letter that the same button without a key
// lacks, and it lies in the left half of the text.
TEST_F(DrawingTest, AButtonsKeyIsUnderlined)
{
    Object *keyed = MUI_MakeObject(MUIO_Button, reinterpret_cast<IPTR>("_Save"));
    Object *plain = MUI_MakeObject(MUIO_Button, reinterpret_cast<IPTR>("Save"));
    open({keyed, plain}, true);
    const sim::Picture pic = renderer.picture(window);
    const sim::Box kb = inspector.box(keyed);
    const sim::Box pb = inspector.box(plain);
    ASSERT_EQ(kb.width, pb.width);
    const std::vector<int> k = darkRows(pic, kb);
    const std::vector<int> p = darkRows(pic, pb);
    int underline = -1;
    for (size_t y = 0; y < k.size(); ++y) {
        if (k[y] >= p[y] + 4) underline = static_cast<int>(y);
    }
    ASSERT_GE(underline, 0) << "no row of the keyed button has more dark pixels";
    int left = kb.width, right = 0;
    for (int x = 0; x < kb.width; ++x) {
        if (dark(pic.at(kb.left + x, kb.top + underline)) && !dark(pic.at(pb.left + x, pb.top + underline))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_LT(right, kb.width / 2) << "the line reaches past the first letter";
    EXPECT_LE(right - left, 12);
}

}  // namespace
