#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <standin/renderer.h>

#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenClick.hpp"
#include "support/ScreenPicture.hpp"
#include "support/SettledWindow.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"
#include "support/XServer.hpp"

// The program's windows under a window manager, used as a person does:
// windows that close while the desktop still talks about them (maximised
// and closed at once, or closing themselves while the window manager still
// lays them out) keep the program and what it was asked to do; windows
// maximise and come back drawn.
namespace {

constexpr const char* SettingsTitle = "Quillmere Settings...";
constexpr const char* ScanTitle = "Scan For Local Repositories...";
constexpr const char* StashAllTitle = "Stash All Files...";

class DesktopWindows : public DesktopProgramTest {
protected:
    std::string ready() const { return "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n"; }

    // The open window of that title, listed with its X window and mapped.
    unsigned long shownWindow(const DesktopRun& run, const std::string& title) const
    {
        const ScreenBoxes boxes = boxesWhen(run, [&](const ScreenBoxes& b) {
            const ScreenBox* w = b.window(title);
            return w && w->xid != 0;
        });
        const ScreenBox* w = boxes.window(title);
        if (!w || !waitUntil([&] { return x.mapped(w->xid); }, desktopwaits::StepMs)) return 0;
        return w->xid;
    }

    // Boxes once the X window lies where the window manager has put it, so
    // that a click lands where they say.
    ScreenBoxes settledBoxes(const DesktopRun& run, const WindowManager& wm, unsigned long xid) const
    {
        return boxesWhen(run, [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, xid); });
    }

    // The whole screen as it is now, kept beside the test programs.
    std::string screenNow(const std::string& name) const
    {
        const std::string path = std::string(QUILLMERE_TEST_BINARY_DIR) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
        return x.screenshot(path) ? "the screen then: " + path + "\n" : "no picture of the screen\n";
    }

    void expectQuitCleanly(DesktopRun& run, const ScreenBoxes& boxes) const
    {
        ASSERT_NE(boxes.window(MainTitle), nullptr) << "the program ended early";
        ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
        const sim::ProgramResult result = run.finish();
        EXPECT_EQ(result.signal, 0) << result.standardError;
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        EXPECT_EQ(result.standardError.find("X Window System error"), std::string::npos) << result.standardError;
        EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
        EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
    }

    // The platform paths of the program's repository list, in its order.
    std::vector<std::string> listedPaths() const
    {
        const nlohmann::json document =
            nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"), nullptr, false);
        std::vector<std::string> paths;
        if (document.is_discarded() || !document.contains("repositories")) return paths;
        for (const nlohmann::json& entry : document["repositories"]) paths.push_back(entry.value("path", ""));
        return paths;
    }
};

// The desktop tells the program of a change to a window the program has
// just closed (the close request answered while the server waited, the
// window's size hints rewritten then): what the program would ask about
// that window is answered with an error, and the program goes on.
TEST_F(DesktopWindows, AChangeToAWindowClosedMeanwhileLeavesTheProgramUp)
{
    DesktopRun run(x, world.options(), ready());
    ASSERT_TRUE(chooseMenu(run, "Settings", "Quillmere...")) << boxesText();
    const unsigned long settings = shownWindow(run, SettingsTitle);
    ASSERT_NE(settings, 0u) << boxesText();

    ASSERT_TRUE(x.closeThenChangeHints(settings, 500));
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.window(SettingsTitle); });
    ASSERT_FALSE(boxes.empty()) << "the program ended\n" << run.finish().standardError;
    // The program still takes a person's input: a menu item runs.
    ASSERT_TRUE(chooseMenu(run, "Changes", "Stage All Changes")) << "the program ended\n"
                                                                 << run.finish().standardError;
    EXPECT_TRUE(waitUntil([&] { return world.git.git({"status", "--porcelain"}) == "M  beds.txt\n"; },
                          desktopwaits::StepMs));
    expectQuitCleanly(run, boxesWhen(run));
}

// Help > Git Help destroyed from outside (`xdotool windowclose`, as a
// person's tool does) is closed as by its close gadget: the program goes
// on, opens it again, and quits cleanly.
TEST_F(DesktopWindows, AWindowDestroyedFromOutsideIsClosedAsByItsCloseGadget)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    ASSERT_TRUE(chooseMenu(run, "Help", "Git Help")) << boxesText();
    const unsigned long help = shownWindow(run, "Git Help");
    ASSERT_NE(help, 0u) << boxesText();
    ASSERT_TRUE(x.xdotool({"windowclose", std::to_string(help)}));
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.window("Git Help"); });
    ASSERT_FALSE(boxes.empty()) << "the program ended\n" << run.finish().standardError;
    ASSERT_TRUE(chooseMenu(run, "Help", "Git Help")) << boxesText();
    EXPECT_NE(shownWindow(run, "Git Help"), 0u) << boxesText();
    expectQuitCleanly(run, boxesWhen(run));
}

// Create New Repository opens with its name field active: what a person
// types at once lands there ("abc" does not press Cancel, whose key is
// "c"), and the field is drawn with the highlight frame.
TEST_F(DesktopWindows, CreateNewTakesWhatIsTypedAtOnceInItsFirstField)
{
    constexpr const char* CreateTitle = "Create new repository...";
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    ASSERT_TRUE(chooseMenu(run, "Quillmere", "Create New Repository...")) << boxesText();
    const unsigned long create = shownWindow(run, CreateTitle);
    ASSERT_NE(create, 0u) << boxesText();
    ASSERT_TRUE(waitUntil([&] { return x.focusWithin(create); }, desktopwaits::StepMs));
    ASSERT_TRUE(wm.caughtUp());
    ASSERT_TRUE(x.type("abc"));
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("abc") != nullptr; });
    ASSERT_NE(boxes.object("abc"), nullptr) << screenNow("typed") << boxesText();
    EXPECT_NE(boxes.window(CreateTitle), nullptr) << "the window closed";
    // The highlight frame (26, 89, 217) round the field: its pixels in and
    // about the field's box.
    const ScreenBox field = *boxes.object("abc");
    const sim::Picture screen = screenPicture(x);
    int framed = 0;
    for (int yy = std::max(0, field.y - 3); yy < std::min(screen.height, field.y + field.height + 3); ++yy) {
        for (int xx = std::max(0, field.x - 3); xx < std::min(screen.width, field.x + field.width + 3); ++xx) {
            const uint32_t p = screen.at(xx, yy);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            framed += std::abs(r - 26) < 12 && std::abs(g - 89) < 12 && std::abs(b - 217) < 12;
        }
    }
    EXPECT_GT(framed, field.width) << screenNow("frame");
    ASSERT_TRUE(x.sendCloseRequest(create));
    expectQuitCleanly(run, boxesWhen(run, [&](const ScreenBoxes& b) { return !b.window(CreateTitle); }));
}

// Settings > Quillmere..., a double click on its title bar (maximise) and
// Alt+F4 at once, thirty times under a window manager.
TEST_F(DesktopWindows, SettingsMaximisedAndClosedAtOnce)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(chooseMenu(run, "Settings", "Quillmere...")) << boxesText();
        const unsigned long settings = shownWindow(run, SettingsTitle);
        ASSERT_NE(settings, 0u) << boxesText();
        int left = 0, top = 0;
        ASSERT_TRUE(wm.position(settings, left, top));
        // The title bar lies just above the window, inside its frame.
        ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(left + 60), std::to_string(top - 8), "click",
                               "--repeat", "2", "--delay", "50", "1", "key", "alt+F4"}));
        const auto closed = [](const ScreenBoxes& b) { return !b.window(SettingsTitle); };
        ScreenBoxes boxes = boxesWhen(run, closed);
        // Under load the window manager now and then never passed the first
        // Alt+F4 of a run on (no close request reached the toolkit; the
        // window stayed open, maximised and active): a person presses it
        // again.
        if (boxes.empty() && boxesWhen(run).window(SettingsTitle) != nullptr) {
            ASSERT_TRUE(x.xdotool({"key", "alt+F4"}));
            boxes = boxesWhen(run, closed);
        }
        // Empty when the program ended, or when the window stayed open.
        ASSERT_FALSE(boxes.empty()) << screenNow("settings-left-open") << boxesText() << run.finish().standardError;
    }
    expectQuitCleanly(run, boxesWhen(run));
}

// Scan for Local Repositories > Scan > Ok > Add Repositories, thirty times
// under a window manager, the Scan window maximised and brought back, or
// left maximised, in some rounds: each round's repository is added. Each
// round makes one more repository in the drawer scanned: the field keeps
// the drawer typed in the first round, and the scan finds the new one only.
TEST_F(DesktopWindows, ScannedRepositoriesAreAddedWhateverTheWindowManagerDoes)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    const std::string drawer = world.git.platformPath("scan");
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string found = "scan/found" + std::to_string(round);
        world.git.init(found);

        ASSERT_TRUE(chooseMenu(run, "Quillmere", "Scan for Local Repositories...")) << boxesText();
        const unsigned long scan = shownWindow(run, ScanTitle);
        ASSERT_NE(scan, 0u) << boxesText();
        ScreenBoxes boxes = settledBoxes(run, wm, scan);
        if (round == 0) {
            const ScreenBox* field = nullptr;
            for (const ScreenBox& box : boxes.all) {
                if (box.kind == "object" && box.xid == scan && box.fields.at(0) == "String.mui") field = &box;
            }
            ASSERT_NE(field, nullptr) << boxesText();
            ASSERT_TRUE(x.click(field->centreX(), field->centreY()));
            // The window manager passes the click on once it has seen it;
            // keys that overtook it would go elsewhere.
            ASSERT_TRUE(wm.caughtUp());
            ASSERT_TRUE(x.type(drawer));
        }
        boxes = boxesWhen(run,
                          [&](const ScreenBoxes& b) { return b.object(drawer) && shownWhereManaged(b, x, wm, scan); });
        const ScreenBox* scanButton = boxes.object("Scan");
        ASSERT_NE(scanButton, nullptr) << boxesText();
        ASSERT_TRUE(x.click(scanButton->centreX(), scanButton->centreY()));

        // "Found 1 new repositories.", answered Ok once the dialog is shown.
        boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Ok"); });
        ASSERT_NE(boxes.widget("Ok"), nullptr) << boxesText();
        const unsigned long dialog = boxes.widget("Ok")->xid;
        ASSERT_TRUE(waitUntil([&] { return x.mapped(dialog); }, desktopwaits::StepMs));
        boxes = settledBoxes(run, wm, dialog);
        ASSERT_NE(boxes.widget("Ok"), nullptr) << boxesText();
        ASSERT_TRUE(x.click(boxes.widget("Ok")->centreX(), boxes.widget("Ok")->centreY()));
        boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Ok") && b.row("found"); });
        ASSERT_FALSE(boxes.empty()) << "the program ended\n" << run.finish().standardError;

        // Each change is done once the window manager has the window at its
        // new size, and the program shows it so before the next: boxes of the
        // window before it was maximised would look settled once it is back.
        int width = 0, height = 0;
        ASSERT_TRUE(wm.size(scan, width, height));
        const auto sizeAsBefore = [&] {
            int w = 0, h = 0;
            return wm.size(scan, w, h) && w == width && h == height;
        };
        if (round % 3 != 0) {
            ASSERT_TRUE(wm.requestMaximised(scan, true));
            EXPECT_TRUE(waitUntil([&] { return wm.maximised(scan) && !sizeAsBefore(); }, desktopwaits::StepMs));
            if (round % 3 == 1) {
                ASSERT_FALSE(settledBoxes(run, wm, scan).empty()) << "not shown maximised\n" << boxesText();
                ASSERT_TRUE(wm.requestMaximised(scan, false));
                EXPECT_TRUE(waitUntil([&] { return !wm.maximised(scan) && sizeAsBefore(); }, desktopwaits::StepMs));
            }
        }
        // The button where the window is now laid out.
        boxes = settledBoxes(run, wm, scan);
        const ScreenBox* add = boxes.object("Add Repositories");
        ASSERT_NE(add, nullptr) << boxesText();
        // Kept apart: the boxes the button lives in are replaced below.
        const int addX = add->centreX();
        const int addY = add->centreY();
        ASSERT_TRUE(x.click(addX, addY));
        boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.window(ScanTitle); });
        ASSERT_FALSE(boxes.empty()) << "the program ended, or the window stayed; clicked at " << addX << "," << addY
                                    << "\n"
                                    << screenNow("add") << boxesText() << run.finish().standardError;
        const std::string added = world.git.platformPath(found);
        EXPECT_TRUE(waitUntil(
            [&] {
                const std::vector<std::string> paths = listedPaths();
                return std::find(paths.begin(), paths.end(), added) != paths.end();
            },
            desktopwaits::StepMs))
            << added << " is not in the list";
    }
    EXPECT_EQ(listedPaths().size(), 31u);
    expectQuitCleanly(run, boxesWhen(run));
}

// Stash All Files... has a fixed height and grows sideways: maximised it
// is as wide as the screen at its own height, and it comes back, drawn
// each time, thirty times over.
TEST_F(DesktopWindows, StashAllFilesMaximisesDrawnEveryTime)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    ASSERT_TRUE(chooseMenu(run, "Changes", StashAllTitle)) << boxesText();
    const unsigned long stash = shownWindow(run, StashAllTitle);
    ASSERT_NE(stash, 0u) << boxesText();
    int width = 0, height = 0;
    ASSERT_FALSE(settledBoxes(run, wm, stash).empty());
    ASSERT_TRUE(wm.size(stash, width, height));
    ASSERT_LT(width, x.width() - 100);

    // The window's box once it holds still where the window manager put
    // it, and whether the screen shows its body drawn there: a good part
    // of it the window's grey, next to no black (what shows where nothing
    // is drawn).
    const auto drawn = [&](int& w, int& h) {
        return waitUntil(
            [&] {
                int left = 0, top = 0;
                if (settledBoxes(run, wm, stash).empty() || !wm.size(stash, w, h) || !wm.position(stash, left, top))
                    return false;
                const sim::Picture screen = screenPicture(x);
                if (screen.empty()) return false;
                long black = 0, grey = 0;
                for (int yy = top; yy < top + h && yy < screen.height; ++yy) {
                    for (int xx = left; xx < left + w && xx < screen.width; ++xx) {
                        const unsigned pixel = screen.at(xx, yy) & 0xffffff;
                        black += pixel == 0;
                        grey += pixel == 0xd9d9d9;
                    }
                }
                const long area = static_cast<long>(w) * h;
                return black * 20 < area && grey * 4 > area;
            },
            desktopwaits::StepMs);
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int w = 0, h = 0;
        ASSERT_TRUE(wm.requestMaximised(stash, true));
        EXPECT_TRUE(waitUntil([&] { return wm.maximised(stash) && wm.size(stash, w, h) && w != width; },
                              desktopwaits::StepMs));
        EXPECT_TRUE(drawn(w, h)) << w << "x" << h << "\n" << screenNow("maximised");
        EXPECT_GE(w, x.width() - 10) << "as wide as the screen";
        EXPECT_EQ(h, height);
        ASSERT_TRUE(wm.requestMaximised(stash, false));
        EXPECT_TRUE(waitUntil([&] { return !wm.maximised(stash) && wm.size(stash, w, h) && w == width; },
                              desktopwaits::StepMs));
        EXPECT_TRUE(drawn(w, h)) << w << "x" << h << "\n" << screenNow("restored");
        EXPECT_EQ(h, height);
        if (HasFailure()) break;
    }
    expectQuitCleanly(run, boxesWhen(run));
}

}  // namespace

namespace {

// Each kind of menu under a window manager without a compositor (the menu
// bar's, the changes panel's "..." action menu, the repository list's Add
// menu) is drawn without black around it: its window is its drawing, with
// no shadow margin or rounded corner that only a compositor would blend.
// Where black shows, it shows at the window's edges and corners; the items'
// texts lie well inside.
class DesktopMenus : public DesktopWindows {
protected:
    // Black pixels within `ring` pixels of the pop-over window's edges
    // (-1 when no picture of it was taken).
    int blackAtTheEdges(unsigned long popover, const std::string& name, int ring = 6) const
    {
        const std::string path = std::string(QUILLMERE_TEST_BINARY_DIR) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
        if (!x.screenshot(path, popover)) return -1;
        const sim::Picture menu = sim::readPicture(path);
        if (menu.empty() || menu.width <= 2 * ring || menu.height <= 2 * ring) return -1;
        int black = 0;
        for (int yy = 0; yy < menu.height; ++yy) {
            for (int xx = 0; xx < menu.width; ++xx) {
                const bool edge = xx < ring || yy < ring || xx >= menu.width - ring || yy >= menu.height - ring;
                black += edge && (menu.at(xx, yy) & 0xffffff) == 0;
            }
        }
        return black;
    }

    // Opens the menu with a click on `opener`, checks its picture once
    // `item` shows, and dismisses it with a click on the bare screen.
    void expectNoBlack(const DesktopRun& run, const ScreenBox& opener, const std::string& item, const std::string& name)
    {
        SCOPED_TRACE(name);
        // In the window the window manager frames the screen shows the
        // frame: the opener is clicked where the boxes say.
        ASSERT_TRUE(x.click(opener.centreX(), opener.centreY()));
        ScreenBoxes boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.widget(item); });
        const ScreenBox* shown = boxes.widget(item);
        ASSERT_NE(shown, nullptr) << boxesText();
        ASSERT_TRUE(waitUntil([&] { return x.mapped(shown->xid); }, desktopwaits::StepMs));
        // The pop-over is drawn once its item is on the screen.
        int black = -1;
        EXPECT_TRUE(waitUntil([&] { return (black = blackAtTheEdges(shown->xid, name)) == 0; },
                              desktopwaits::StepMs))
            << black << " black pixels at the edges of the " << name << " menu\n" << screenNow(name + "-screen");
        ASSERT_TRUE(x.click(x.width() - 10, x.height() - 10));  // the bare screen
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return !b.widget(item); });
        ASSERT_EQ(boxes.widget(item), nullptr) << boxesText();
    }
};

TEST_F(DesktopMenus, MenusShowNoBlackAroundThemWithoutACompositor)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    const unsigned long main = shownWindow(run, MainTitle);
    ASSERT_NE(main, 0u) << boxesText();
    ScreenBoxes boxes = settledBoxes(run, wm, main);

    const ScreenBox* bar = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "widget" && box.fields.at(0) == "GtkLabel" && box.text() == "Quillmere") bar = &box;
    }
    ASSERT_NE(bar, nullptr) << boxesText();
    expectNoBlack(run, ScreenBox(*bar), "Quit", "menu-bar");

    const ScreenBox* dots = nullptr;  // the leftmost: the changes panel's
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.text() == "..." && (!dots || box.x < dots->x)) dots = &box;
    }
    ASSERT_NE(dots, nullptr) << boxesText();
    expectNoBlack(run, ScreenBox(*dots), "Stage All Changes", "action");

    boxes = settledBoxes(run, wm, main);
    ASSERT_NE(boxes.object("Current Repository"), nullptr) << boxesText();
    ASSERT_TRUE(x.click(boxes.object("Current Repository")->centreX(), boxes.object("Current Repository")->centreY()));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Add"); });
    ASSERT_NE(boxes.object("Add"), nullptr) << boxesText();
    expectNoBlack(run, ScreenBox(*boxes.object("Add")), "Add Local Repository...", "add");

    expectQuitCleanly(run, boxesWhen(run));
}

}  // namespace
