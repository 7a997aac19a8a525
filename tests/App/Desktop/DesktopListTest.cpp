#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/renderer.h>

#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenPicture.hpp"
#include "support/SettledWindow.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"
#include "support/XServer.hpp"

// Lists under a window manager, looked at as a person reads them.
namespace {

constexpr unsigned OldWordColour = 0xBD2C00;  // the default backgrounds of changed words
constexpr unsigned NewWordColour = 0x40E040;

// A line of about 560 characters whose word near column 280 is `word`.
std::string wideLine(int number, const std::string& word)
{
    std::string head = std::to_string(number) + ":";
    for (int i = 0; head.size() < 280; ++i) {
        head += " word" + std::to_string(i);
    }
    std::string tail;
    for (int i = 0; tail.size() < 270; ++i) {
        tail += " tail" + std::to_string(i);
    }
    return head + " " + word + tail + "\n";
}

std::string wideFile(const std::string& changedWord)
{
    std::string text;
    for (int i = 0; i < 24; ++i) {
        text += wideLine(i, i == 4 || i == 10 ? changedWord : "kale");
    }
    return text;
}

// Pixels of the colour inside the box on the screen's picture.
int pixelsOf(const sim::Picture& screen, const ScreenBox& box, unsigned colour)
{
    int n = 0;
    for (int y = box.y; y < box.y + box.height && y < screen.height; ++y) {
        for (int x = box.x; x < box.x + box.width && x < screen.width; ++x) {
            n += (screen.at(x, y) & 0xffffff) == colour;
        }
    }
    return n;
}

// Long lines in the split diff: the changed word lies far to the right of
// what the halves show, and the wheel with Shift (left half) and the
// horizontal wheel (right half) bring it into view.
TEST(DesktopLists, SplitHalvesScrollSidewaysToAChangeFarRight)
{
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"wide.txt", wideFile("kale")}}, "first");
    world.git.write("wide.txt", wideFile("LEEK"));
    world.useRepository();
    world.programDir.write("settings/quillmere.json", R"({"diff": {"accuracyMode": "word"}})");
    TemporaryDirectory scratch;
    const std::string boxesFile = scratch.file("boxes");
    DesktopRun run(x, world.options(),
                   "wait \"wide.txt\"\nselect \"Changes\" \"wide.txt\"\ncycle \"Unified\" \"Split\"\nwait \"LEEK\"\n"
                   "boxes \"" + boxesFile + "\"\n");
    // The changed line's row in each half: the same index, side by side.
    const ScreenBox* right = nullptr;
    const ScreenBox* left = nullptr;
    const ScreenBoxes boxes = run.waitForBoxes(boxesFile, [](const ScreenBoxes& b) {
        const ScreenBox* main = b.window(MainTitle);
        return main && main->xid != 0 && b.row("LEEK");
    });
    right = boxes.row("LEEK");
    ASSERT_NE(right, nullptr);
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "row" && box.y == right->y && box.x < right->x && box.text().find("kale") != std::string::npos) {
            left = &box;
        }
    }
    ASSERT_NE(left, nullptr);
    auto screen = [&] {
        const sim::Picture picture = screenPicture(x);
        EXPECT_FALSE(picture.empty());
        return picture;
    };
    // At first the halves show the lines' starts: no changed word.
    const sim::Picture before = screen();
    EXPECT_EQ(pixelsOf(before, *left, OldWordColour), 0);
    EXPECT_EQ(pixelsOf(before, *right, NewWordColour), 0);

    const std::string leftX = std::to_string(left->centreX());
    const std::string rightX = std::to_string(right->centreX());
    const std::string rowY = std::to_string(left->centreY());
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", leftX, rowY, "keydown", "shift"}));
    for (int i = 0; i < 45; ++i) {
        ASSERT_TRUE(x.xdotool({"click", "--delay", "0", "5"}));
    }
    ASSERT_TRUE(x.xdotool({"keyup", "shift", "mousemove", "--sync", rightX, rowY}));
    for (int i = 0; i < 45; ++i) {
        ASSERT_TRUE(x.xdotool({"click", "--delay", "0", "7"}));
    }
    EXPECT_TRUE(waitUntil(
        [&] {
            const sim::Picture after = screen();
            return pixelsOf(after, *left, OldWordColour) > 40 && pixelsOf(after, *right, NewWordColour) > 40;
        },
        desktopwaits::StepMs))
        << "the changed word is not in view after scrolling sideways";

    // The halves still scroll together up and down.
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", leftX, rowY, "click", "5"}));
    const int leftEdge = left->x;
    const int rightEdge = right->x;
    const ScreenBoxes scrolled = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) {
        int leftTop = -1;
        int rightTop = -1;
        for (const ScreenBox& box : b.all) {
            if (box.kind == "row" && (box.x == leftEdge || box.x == rightEdge)) {
                int& top = box.x == leftEdge ? leftTop : rightTop;
                const int index = std::stoi(box.fields.at(0));
                top = top < 0 ? index : std::min(top, index);
            }
        }
        return leftTop > 0 && leftTop == rightTop;
    });
    EXPECT_FALSE(scrolled.all.empty()) << "the halves did not scroll down together";
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
}

// Pixels near the colour (each channel within the tolerance) inside the box.
int pixelsNear(const sim::Picture& screen, int left, int top, int width, int height, unsigned colour,
               int tolerance = 40)
{
    const auto channel = [](unsigned c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
    int n = 0;
    for (int y = top; y < top + height && y < screen.height; ++y) {
        for (int x = left; x < left + width && x < screen.width; ++x) {
            const unsigned p = screen.at(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                near = near && std::abs(channel(p, shift) - channel(colour, shift)) <= tolerance;
            }
            n += near;
        }
    }
    return n;
}

// The History list's rows are two lines high, the subject in bold and the
// author with the date in pen 8 below it: the second line is on the screen,
// and a click on it picks its row.
TEST(DesktopLists, HistoryRowsShowTheirSecondLine)
{
    constexpr unsigned DatePen = 0xCC1A1A;     // pen 8
    constexpr unsigned ActiveRow = 0x3D66B2;  // the active row's fill
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"a.txt", "a\n"}}, "first subject");
    world.git.commitFiles({{"b.txt", "b\n"}}, "second subject");
    world.git.commitFiles({{"c.txt", "c\n"}}, "third subject");
    world.useRepository();
    TemporaryDirectory scratch;
    const std::string boxesFile = scratch.file("boxes");
    DesktopRun run(x, world.options(), "tab \"History\"\nwait \"third subject\"\nboxes \"" + boxesFile + "\"\n");
    ScreenBoxes boxes = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) {
        const ScreenBox* main = b.window(MainTitle);
        const ScreenBox* row = b.row("second subject");
        return main && main->xid != 0 && row && shownWhereManaged(b, x, wm, main->xid);
    });
    const ScreenBox* found = boxes.row("second subject");
    ASSERT_NE(found, nullptr);
    const ScreenBox row = *found;
    EXPECT_EQ(row.height, 2 * MUIV_List_LineHeight) << "a row as tall as its two lines";
    const int half = row.height / 2;
    // (The Changes list's red headings are where the rows will be, until
    // the screen shows the History page.)
    sim::Picture screen;
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            return pixelsNear(screen, row.x, row.y, row.width, half, DatePen) == 0 &&
                   pixelsNear(screen, row.x, row.y + half, row.width, half, DatePen) > 20;
        },
        desktopwaits::StepMs))
        << "the row does not show its subject, then the date in pen 8 on its second line";

    // A click on the second line picks the row: it is filled whole.
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(row.centreX()), std::to_string(row.y + half + half / 2),
                           "click", "1"}));
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            return pixelsNear(screen, row.x, row.y, row.width, half, ActiveRow) > row.width * half / 3 &&
                   pixelsNear(screen, row.x, row.y + half, row.width, half, ActiveRow) > row.width * half / 3;
        },
        desktopwaits::StepMs))
        << "the row clicked on its second line is not drawn active";
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
}

// Several files chosen by a person on the Changes list: a click, then
// Control with a click on another, Shift with a click for a range; the
// marked rows are drawn marked, and Stage stages every one of them.
TEST(DesktopLists, ChangesAreMarkedWithControlAndShiftAndStagedTogether)
{
    constexpr unsigned Marked = 0xB7CCE8;  // a marked row's fill
    constexpr unsigned Active = 0x3D66B2;  // the active row's
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"base.txt", "base\n"}}, "first");
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"}) {
        world.git.write(name, std::string(name) + "\n");
    }
    world.useRepository();
    TemporaryDirectory scratch;
    const std::string boxesFile = scratch.file("boxes");
    DesktopRun run(x, world.options(), "wait \"a5.txt\"\nboxes \"" + boxesFile + "\"\n");
    const ScreenBoxes boxes = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) {
        const ScreenBox* main = b.window(MainTitle);
        return main && main->xid != 0 && b.row("a5.txt") && b.object("Stage") &&
               shownWhereManaged(b, x, wm, main->xid);
    });
    ASSERT_NE(boxes.row("a5.txt"), nullptr);
    std::map<std::string, ScreenBox> rows;
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt"}) {
        rows[name] = *boxes.row(name);
    }
    const auto clickRow = [&](const std::string& name, const char* modifier) {
        const ScreenBox& row = rows[name];
        std::vector<std::string> args = {"mousemove", "--sync", std::to_string(row.centreX()), std::to_string(row.centreY())};
        if (modifier) {
            args.insert(args.end(), {"keydown", modifier, "click", "1", "keyup", modifier});
        } else {
            args.insert(args.end(), {"click", "1"});
        }
        return x.xdotool(args);
    };
    // The fill near the row's left end (in the status column), as drawn:
    // Marked, Active or another colour (0).
    const auto fillOf = [&](const sim::Picture& screen, const std::string& name) -> unsigned {
        const ScreenBox& row = rows[name];
        for (unsigned colour : {Marked, Active}) {
            if (pixelsNear(screen, row.x + 3, row.centreY(), 1, 1, colour, 3) == 1) {
                return colour;
            }
        }
        return 0u;
    };
    ASSERT_TRUE(clickRow("a1.txt", nullptr));
    ASSERT_TRUE(clickRow("a3.txt", "ctrl"));
    sim::Picture screen;
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            return fillOf(screen, "a1.txt") == Marked && fillOf(screen, "a3.txt") == Active;
        },
        desktopwaits::StepMs))
        << "a1 marked and a3 marked and active are not drawn so";
    EXPECT_NE(fillOf(screen, "a2.txt"), Marked);
    ASSERT_TRUE(clickRow("a5.txt", "shift"));
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            return fillOf(screen, "a3.txt") == Marked && fillOf(screen, "a4.txt") == Marked &&
                   fillOf(screen, "a5.txt") == Active && fillOf(screen, "a1.txt") != Marked;
        },
        desktopwaits::StepMs))
        << "Shift with a click does not mark a3 to a5 alone";
    const ScreenBox* stage = boxes.object("Stage");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(stage->centreX()), std::to_string(stage->centreY()),
                           "click", "1"}));
    std::string staged;
    EXPECT_TRUE(waitUntil(
        [&] {
            staged = world.git.git({"diff", "--cached", "--name-only"});
            return staged == "a3.txt\na4.txt\na5.txt\n";
        },
        desktopwaits::StepMs))
        << "staged: " << staged;
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
}

// The smallest object box of the class that holds the box.
const ScreenBox* enclosing(const ScreenBoxes& boxes, const ScreenBox& inner, const std::string& className)
{
    const ScreenBox* best = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && !box.fields.empty() && box.fields[0] == className && box.x <= inner.x &&
            box.y <= inner.y && box.x + box.width >= inner.x + inner.width &&
            box.y + box.height >= inner.y + inner.height && (!best || box.width * box.height < best->width * best->height)) {
            best = &box;
        }
    }
    return best;
}

// Scroll bars the program turned off are not on the screen: the content
// view's "No file selected." page (a scroll group with AutoBars whose text
// fits) shows none, and the split diff's halves, which scroll together,
// show no vertical bar each (their sideways bars stay).
TEST(DesktopLists, NoScrollBarsWhereTheProgramTurnedThemOff)
{
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"a.txt", "one\ntwo\n"}}, "first");
    world.git.write("a.txt", "one\nTWO\n");
    world.useRepository();
    TemporaryDirectory scratch;
    const std::string boxesFile = scratch.file("boxes");
    DesktopRun run(x, world.options(), "wait \"a.txt\"\nboxes \"" + boxesFile + "\"\n");
    ScreenBoxes boxes = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) {
        const ScreenBox* main = b.window(MainTitle);
        return main && main->xid != 0 && b.row("a.txt") && b.object("No file selected.") &&
               shownWhereManaged(b, x, wm, main->xid);
    });
    const ScreenBox* label = boxes.object("No file selected.");
    ASSERT_NE(label, nullptr);
    const ScreenBox* group = enclosing(boxes, *label, "Scrollgroup.mui");
    ASSERT_NE(group, nullptr);
    // The bars' colours (track and knob) in a strip of the screen.
    const auto barPixels = [](const sim::Picture& screen, int left, int top, int width, int height) {
        constexpr unsigned Track = 0xBFBFBF;
        constexpr unsigned Knob = 0x8C8C8C;
        return pixelsNear(screen, left, top, width, height, Track, 2) + pixelsNear(screen, left, top, width, height, Knob, 2);
    };
    const ScreenBox page = *group;
    sim::Picture screen;
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            return pixelsNear(screen, label->x, label->y, label->width, label->height, 0x000000, 60) > 20;
        },
        desktopwaits::StepMs))
        << "the page is not on the screen";
    EXPECT_EQ(barPixels(screen, page.x + page.width - 16, page.y, 16, page.height - 16), 0) << "a vertical bar";
    EXPECT_EQ(barPixels(screen, page.x, page.y + page.height - 16, page.width - 16, 16), 0) << "a horizontal bar";

    // The split diff: the row picked, then the view's cycle to Split.
    const ScreenBox row = *boxes.row("a.txt");
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(row.centreX()), std::to_string(row.centreY()), "click", "1"}));
    boxes = run.waitForBoxes(boxesFile, [](const ScreenBoxes& b) { return b.row("TWO") != nullptr; });
    ASSERT_NE(boxes.row("TWO"), nullptr);
    // The view's cycle (Unified, Split) is the one just above the diff.
    const ScreenBox* cycle = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "Cycle.mui+" &&
            box.y < boxes.row("TWO")->y && (!cycle || box.y > cycle->y)) {
            cycle = &box;
        }
    }
    ASSERT_NE(cycle, nullptr);
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(cycle->centreX()), std::to_string(cycle->centreY()),
                           "click", "1"}));
    boxes = run.waitForBoxes(boxesFile, [](const ScreenBoxes& b) {
        const ScreenBox* right = b.row("TWO");
        return right && b.row("two") && b.row("two")->x < right->x;
    });
    ASSERT_NE(boxes.row("TWO"), nullptr);
    const ScreenBox* left = enclosing(boxes, *boxes.row("two"), "List.mui+");
    const ScreenBox* right = enclosing(boxes, *boxes.row("TWO"), "List.mui+");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left->x, right->x);
    const ScreenBox halves[2] = {*left, *right};
    // Above the sideways bar's strip, at each half's right edge.
    const auto verticalBars = [&] {
        int n = 0;
        for (const ScreenBox& half : halves) {
            n += barPixels(screen, half.x + half.width - 16, half.y + 4, 14, half.height - 24);
        }
        return n;
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = screenPicture(x);
            const bool shown =
                pixelsNear(screen, halves[1].x, halves[1].y, halves[1].width, halves[1].height, 0x008000, 60) > 20;
            return shown && verticalBars() == 0;
        },
        desktopwaits::StepMs))
        << "the split halves are not shown without vertical bars (" << verticalBars() << " pixels of bars)";
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
}

// The x of the column bar in a row's box on the screen (a pixel column of
// the bar's grey from the row's top to its bottom), -1 for none.
int barInRow(const sim::Picture& screen, const ScreenBox& row)
{
    constexpr unsigned BarColour = 0x8c8c8c;
    for (int x = row.x; x < row.x + row.width; ++x) {
        bool bar = true;
        for (int y = row.y; bar && y < row.y + row.height; ++y) {
            bar = (screen.at(x, y) & 0xffffff) == BarColour;
        }
        if (bar) {
            return x;
        }
    }
    return -1;
}

// The repository list's name column is as wide as its widest name, the
// last of forty: its bar stays where it is while the list is scrolled from
// end to end with the wheel.
TEST(DesktopLists, ColumnBarStaysWhileTheRepositoryListScrolls)
{
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"a.txt", "a\n"}}, "first");
    std::string list = "{\"repositories\":[";
    for (int i = 0; i < 40; ++i) {
        const std::string name = i == 39 ? "the-repository-with-a-long-name" : "r" + std::to_string(10 + i);
        list += std::string(i ? "," : "") + "{\"kind\":\"git\",\"name\":\"" + name + "\",\"path\":\"" +
                world.git.platformPath("repo") + "\"" + (i == 0 ? ",\"current\":\"\"" : "") + "}";
    }
    world.programDir.write("settings/quillmere.repositories.json", list + "]}");
    TemporaryDirectory scratch;
    const std::string boxesFile = scratch.file("boxes");
    DesktopRun run(x, world.options(), "wait \"Current Repository\"\nboxes \"" + boxesFile + "\"\n");
    // The button where the window manager has put the window.
    ScreenBoxes boxes = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) {
        const ScreenBox* main = b.window(MainTitle);
        return main && main->xid != 0 && b.object("Current Repository") && shownWhereManaged(b, x, wm, main->xid);
    });
    const ScreenBox* button = boxes.object("Current Repository");
    ASSERT_NE(button, nullptr) << "the main window is not shown where the window manager put it";
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(button->centreX()), std::to_string(button->centreY()),
                           "click", "1"}));
    boxes = run.waitForBoxes(boxesFile, [](const ScreenBoxes& b) { return b.row("r10") != nullptr; });
    const ScreenBox* first = boxes.row("r10");
    ASSERT_NE(first, nullptr);
    const ScreenBox row = *first;
    auto screenNow = [&] {
        const sim::Picture picture = screenPicture(x);
        EXPECT_FALSE(picture.empty());
        return picture;
    };
    // The list once the screen shows it: the first bar drawn is where the
    // long name puts it.
    int bar = -1;
    sim::Picture shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            shown = screenNow();
            bar = barInRow(shown, row);
            return bar >= 0;
        },
        desktopwaits::StepMs));
    ASSERT_GT(bar, row.x + 150) << "the long name sets the column from the start";

    // The index of the list's top row in view, -1 for none.
    const auto topRow = [&row](const ScreenBoxes& b) {
        int top = -1;
        for (const ScreenBox& box : b.all) {
            if (box.kind == "row" && box.x == row.x) {
                const int index = std::stoi(box.fields.at(0));
                top = top < 0 ? index : std::min(top, index);
            }
        }
        return top;
    };
    // The pixels of the top row's box.
    const auto rowPixels = [&row](const sim::Picture& screen) {
        std::vector<unsigned> pixels;
        for (int y = row.y; y < row.y + row.height && y < screen.height; ++y) {
            for (int x = row.x; x < row.x + row.width && x < screen.width; ++x) pixels.push_back(screen.at(x, y));
        }
        return pixels;
    };
    const std::string atX = std::to_string(row.centreX());
    const std::string atY = std::to_string(row.centreY());
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", atX, atY}));
    // Scrolled down step by step until the long name, the last row, is in
    // view: after each step the bar is where it was on the screen that
    // shows the list scrolled.
    int top = topRow(boxes);
    for (int step = 0; !boxes.row("long-name"); ++step) {
        ASSERT_LT(step, 20) << "the long name never came into view";
        ASSERT_TRUE(x.xdotool({"click", "5", "click", "5"}));
        boxes = run.waitForBoxes(boxesFile, [&](const ScreenBoxes& b) { return topRow(b) > top; });
        ASSERT_FALSE(boxes.empty()) << "step " << step << ": the list did not scroll from row " << top;
        top = topRow(boxes);
        const std::vector<unsigned> before = rowPixels(shown);
        EXPECT_TRUE(waitUntil(
            [&] {
                shown = screenNow();
                return rowPixels(shown) != before;
            },
            desktopwaits::StepMs))
            << "step " << step << ": the screen does not show the list scrolled";
        EXPECT_EQ(barInRow(shown, row), bar) << "step " << step << ", top row " << top;
    }

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
}

}  // namespace
