// The keyboard and the pointer on the test's own X server, as a person
// uses them: a window worked by keys alone with the frame of the active
// object following Tab in the pictures, the window's keys with the Shell
// tab showing, and a list's scroll bar dragged out of the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/children.h>
#include <standin/inspector.h>
#include <standin/renderer.h>
#include <standin/script.h>

#include "App/Journeys/Journey.hpp"
#include "App/ShellTab/ShellTabRun.hpp"
#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/ScreenClick.hpp"
#include "support/ScreenPicture.hpp"
#include "support/SettledWindow.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"

namespace {

constexpr const char* KeysScanTitle = "Scan For Local Repositories...";

// Written whole before it appears under its name.
sim::Result keysReport(const std::string& path, const std::string& text)
{
    std::ofstream(path + ".part") << text;
    std::filesystem::rename(path + ".part", path);
    return sim::Result::done();
}

class DesktopKeys : public DesktopProgramTest {
protected:
    // The whole screen now, kept beside the test programs; its path.
    std::string screenshot(const std::string& name) const
    {
        const std::string path = std::string(QUILLMERE_TEST_BINARY_DIR) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
        return x.screenshot(path) ? path : std::string();
    }

    // The share of the pixels on the box's outermost ring that are the
    // frame's highlight pen (26, 89, 217) in the picture.
    static double framed(const sim::Picture& picture, const ScreenBox& box)
    {
        int on = 0, all = 0;
        const auto at = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
            const uint32_t p = picture.at(px, py);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            ++all;
            on += std::abs(r - 26) < 30 && std::abs(g - 89) < 30 && std::abs(b - 217) < 30;
        };
        for (int px = box.x; px < box.x + box.width; ++px) {
            at(px, box.y);
            at(px, box.y + box.height - 1);
        }
        for (int py = box.y + 1; py < box.y + box.height - 1; ++py) {
            at(box.x, py);
            at(box.x + box.width - 1, py);
        }
        return all ? static_cast<double>(on) / all : 0;
    }

    // Waits until a picture of the screen shows the frame on the box and on
    // none of the others; the last picture's path, or a failure.
    ::testing::AssertionResult frameOn(const std::string& name, const ScreenBox& box,
                                       const std::vector<const ScreenBox*>& others) const
    {
        std::string path;
        std::string why;
        const bool seen = waitUntil(
            [&] {
                const sim::Picture picture = screenPicture(x);
                if (picture.empty()) {
                    why = "no picture";
                    return false;
                }
                if (framed(picture, box) < 0.9) {
                    why = "no frame on the box";
                    return false;
                }
                for (const ScreenBox* other : others) {
                    if (other && framed(picture, *other) > 0.3) {
                        why = "a frame on " + other->text();
                        return false;
                    }
                }
                return true;
            },
            desktopwaits::StepMs);
        // The picture is kept for a failure's message only.
        if (seen) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why << " in " << screenshot(name);
    }
};

// Scan for Local Repositories worked by keys alone: Tab to the path, the
// drawer typed, Tab past the drawer pop-up to Scan (the frame moves there in
// the picture), Return scans, Tab and Return answer the requester,
// Shift+Tab back to Add Repositories and Space adds the repository found.
TEST_F(DesktopKeys, ScanIsWorkedByKeysAloneAndTheFrameFollowsTab)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    world.git.init("drawer/found");
    const std::string drawer = world.git.platformPath("drawer");
    DesktopRun run(x, world.options(), "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Quillmere"); });
    // The menu's title, then its item.
    const ScreenBox* menu = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "widget" && box.fields.at(0) == "GtkLabel" && box.text() == "Quillmere") menu = &box;
    }
    ASSERT_NE(menu, nullptr) << boxesText();
    ASSERT_TRUE(x.click(menu->centreX(), menu->centreY()));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Scan for Local Repositories..."); });
    ASSERT_TRUE(clickShown(x, boxes.widget("Scan for Local Repositories..."))) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) {
        const ScreenBox* w = b.window(KeysScanTitle);
        return w && w->xid != 0;
    });
    const unsigned long scan = boxes.window(KeysScanTitle)->xid;
    ASSERT_TRUE(waitUntil([&] { return x.mapped(scan); }, desktopwaits::StepMs));
    boxes = run.waitForBoxes(boxesFile(), [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, scan); });
    ASSERT_TRUE(wm.caughtUp());

    const auto objectIn = [&](const ScreenBoxes& b, const std::string& className, const std::string& text) {
        for (const ScreenBox& box : b.all) {
            if (box.kind == "object" && box.xid == scan && (className.empty() || box.fields.at(0) == className) &&
                (text.empty() || box.text() == text))
                return box;
        }
        return ScreenBox{};
    };
    const ScreenBox field = objectIn(boxes, "String.mui", "");
    const ScreenBox scanButton = objectIn(boxes, "", "Scan");
    const ScreenBox add = objectIn(boxes, "", "Add Repositories");
    ASSERT_GT(field.width, 0) << boxesText();
    ASSERT_GT(scanButton.width, 0) << boxesText();
    ASSERT_GT(add.width, 0) << boxesText();

    ASSERT_TRUE(x.key("Tab"));
    EXPECT_TRUE(frameOn("path", field, {&scanButton, &add}));
    ASSERT_TRUE(x.type(drawer));
    // Past the drawer pop-up to Scan.
    ASSERT_TRUE(x.xdotool({"key", "Tab", "Tab"}));
    EXPECT_TRUE(frameOn("scan", scanButton, {&field, &add}));
    ASSERT_TRUE(x.key("Return"));

    // "Found 1 new repositories.": it opens with no gadget active, Tab
    // picks Ok and Return answers.
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Ok"); });
    ASSERT_NE(boxes.widget("Ok"), nullptr) << boxesText();
    const unsigned long dialog = boxes.widget("Ok")->xid;
    ASSERT_TRUE(waitUntil([&] { return x.mapped(dialog); }, desktopwaits::StepMs));
    ASSERT_FALSE(run.waitForBoxes(boxesFile(), [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, dialog); })
                     .empty());
    ASSERT_TRUE(wm.caughtUp());
    ASSERT_TRUE(x.xdotool({"key", "Tab", "Return"}));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Ok") && b.row("found"); });
    ASSERT_FALSE(boxes.empty()) << "the requester stayed\n" << boxesText();
    ASSERT_TRUE(wm.caughtUp());

    // Back past the drawer pop-up, the path and Cancel to Add Repositories.
    ASSERT_TRUE(x.xdotool({"key", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"}));
    EXPECT_TRUE(frameOn("add", add, {&field, &scanButton}));
    ASSERT_TRUE(x.key("space"));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.window(KeysScanTitle); });
    ASSERT_FALSE(boxes.empty()) << boxesText();
    EXPECT_TRUE(waitUntil(
        [&] {
            return world.programDir.read("settings/quillmere.repositories.json").find("found") != std::string::npos;
        },
        desktopwaits::StepMs));

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

// The windows whose lists, check marks and Cancel joined their chains,
// each opened from the menu bar and finished by keys alone, the frame's
// path in pictures: Tab from the opening reaches the branch list (the
// action button is still disabled), Down picks a branch, Tab reaches the
// name and the button; Stash All Files' check marks are ticked by Space.
TEST_F(DesktopKeys, TheBranchAndStashWindowsAreFinishedByKeys)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    world.git.git({"branch", "feature"});
    world.git.write("loose.txt", "untracked\n");
    DesktopRun run(x, world.options(), "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Branch"); });

    // A key, then the frame on the object of that class and text in the
    // window (empty: any); "" as the class takes no picture.
    struct Stop {
        std::vector<std::string> keys;
        std::string className, text;
    };
    struct Case {
        std::string menu, item, title;
        std::vector<Stop> stops;
        std::function<bool()> done;
    };
    const auto git = [this](const std::vector<std::string>& args) { return world.git.gitRun(args).out; };
    const std::vector<Case> cases = {
        {"Branch", "Delete Branch...", "Delete Branch...",
         {{{"Tab"}, "List.mui", ""}, {{"Tab"}, "", "Cancel"}, {{"space"}, "", ""}},
         [&] { return git({"branch", "--list", "--format=%(refname:short)"}) == "feature\nmain\n"; }},
        {"Branch", "Create Branch From...", "Create Branch From...",
         {{{"Tab"}, "List.mui", ""},
          {{"Down"}, "", ""},
          {{"Tab"}, "String.mui", ""},
          {{"t", "o", "p", "i", "c", "Tab"}, "", "Create Branch"},
          {{"Return"}, "", ""}},
         [&] { return git({"rev-parse", "--abbrev-ref", "HEAD"}) == "topic\n"; }},
        {"Branch", "Switch Branch to...", "Switch Branch to...",
         {{{"Tab"}, "List.mui", ""}, {{"Down"}, "", ""}, {{"Tab"}, "", "Switch Branch"}, {{"Return"}, "", ""}},
         [&] { return git({"rev-parse", "--abbrev-ref", "HEAD"}) == "feature\n"; }},
        {"Changes", "Stash All Files...", "Stash All Files...",
         {{{"Tab"}, "Image.mui", ""},
          {{"space", "Tab"}, "Image.mui", ""},
          {{"Tab"}, "", "Stash"},
          {{"Return"}, "", ""}},
         [&] { return git({"stash", "list", "--format=%s"}).find("feature") != std::string::npos &&
                      git({"show", "--format=", "--name-only", "stash@{0}^3"}) == "loose.txt\n"; }},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const ScreenBox* menu = nullptr;
        for (const ScreenBox& box : boxes.all)
            if (box.kind == "widget" && box.fields.at(0) == "GtkLabel" && box.text() == c.menu) menu = &box;
        ASSERT_NE(menu, nullptr) << boxesText();
        ASSERT_TRUE(x.click(menu->centreX(), menu->centreY()));
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.widget(c.item); });
        ASSERT_TRUE(clickShown(x, boxes.widget(c.item))) << boxesText();
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) {
            const ScreenBox* w = b.window(c.title);
            return w && w->xid != 0;
        });
        ASSERT_NE(boxes.window(c.title), nullptr) << boxesText();
        const unsigned long xid = boxes.window(c.title)->xid;
        ASSERT_TRUE(waitUntil([&] { return x.mapped(xid); }, desktopwaits::StepMs));
        boxes = run.waitForBoxes(boxesFile(), [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, xid); });
        ASSERT_TRUE(wm.caughtUp());
        const ScreenBox* before = nullptr;
        for (const Stop& stop : c.stops) {
            for (const std::string& k : stop.keys) ASSERT_TRUE(x.key(k));
            if (stop.className.empty() && stop.text.empty()) continue;
            const ScreenBox* target = nullptr;
            for (const ScreenBox& box : boxes.all) {
                if (box.kind == "object" && box.xid == xid &&
                    (stop.className.empty() || box.fields.at(0).rfind(stop.className, 0) == 0) &&
                    (stop.text.empty() || box.text() == stop.text) && (!before || box.y > before->y || box.x > before->x)) {
                    target = &box;
                    break;
                }
            }
            ASSERT_NE(target, nullptr) << stop.className << " " << stop.text << "\n" << boxesText();
            EXPECT_TRUE(frameOn("step" + std::to_string(++shot), *target, {before}));
            before = target;
        }
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return !b.window(c.title); });
        ASSERT_FALSE(boxes.empty()) << "the window stayed\n" << boxesText();
        EXPECT_TRUE(waitUntil(c.done, desktopwaits::StepMs)) << screenshot("done" + std::to_string(shot));
        ASSERT_TRUE(wm.caughtUp());
    }

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

// The visible list of the main window that shows a row holding the text.
Object* listShowing(Object* app, const std::string& part)
{
    const sim::Inspector in;
    for (Object* list : in.byClass(journey::mainWindow(app), MUIC_List)) {
        if (!in.visible(list)) continue;
        for (const std::vector<std::string>& row : in.rows(list)) {
            for (const std::string& column : row) {
                if (sim::Inspector::plainText(column).find(part) != std::string::npos) return list;
            }
        }
    }
    return nullptr;
}

LONG activeEntry(Object* list)
{
    return list ? static_cast<LONG>(static_cast<ULONG>(sim::Inspector().get(list, MUIA_List_Active))) : -2;
}

Object* activeObjectOf(Object* app)
{
    Object* main = journey::mainWindow(app);
    return main ? reinterpret_cast<Object*>(sim::Inspector().get(main, MUIA_Window_ActiveObject)) : nullptr;
}

// With the Shell tab showing (its page has taken no keys yet), a click on
// a row of the Changes list and Down moves the row, Tab moves the active
// object on; a click on the page and typing still reach the shell.
TEST_F(DesktopKeys, WithTheShellTabShowingTheWindowsKeysAreNotLost)
{
    using namespace shelltabrun;
    world.git.write("paths.txt", "north path\n");
    std::filesystem::copy(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda", scratch.file("skelda"),
                          std::filesystem::copy_options::recursive);
    scratch.makeDirectory("home");
    sim::ProgramOptions options = world.options();
    options.currentDirectory = scratch.path();
    options.environment["HOME"] = scratch.file("home");

    const std::string ready = scratch.file("ready");
    const std::string clicked = scratch.file("clicked");
    const std::string moved = scratch.file("moved");
    const std::string tabbed = scratch.file("tabbed");
    const std::string typed = scratch.file("typed");
    auto first = std::make_shared<LONG>(-1);
    sim::Script script = sim::parseScript("wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    script
        .act("shell tab",
             [](Object* app) {
                 const std::vector<Object*> panel = sim::Inspector().byUserData(app, WindowIds::BottomPanel.id);
                 if (panel.size() != 1) return sim::Result::refused("no bottom panel");
                 return sim::Driver().clickTab(panel.front(), 1);
             })
        .waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, desktopwaits::StepMs)
        .act("ready", [ready](Object*) { return keysReport(ready, "ready"); })
        .waitFor("a row clicked",
                 [first](Object* app) {
                     Object* list = listShowing(app, "beds.txt");
                     *first = activeEntry(list);
                     return list && *first >= 0 && activeObjectOf(app) == list;
                 },
                 desktopwaits::StepMs)
        .act("clicked", [clicked](Object*) { return keysReport(clicked, "clicked"); })
        .waitFor("Down moved the row",
                 [first](Object* app) { return activeEntry(listShowing(app, "beds.txt")) == *first + 1; },
                 desktopwaits::StepMs)
        .act("moved", [moved](Object*) { return keysReport(moved, "moved"); })
        .waitFor("Tab moved the active object",
                 [](Object* app) {
                     Object* active = activeObjectOf(app);
                     return active && active != listShowing(app, "beds.txt");
                 },
                 desktopwaits::StepMs)
        .act("tabbed", [tabbed](Object* app) { return keysReport(tabbed, sim::Inspector().className(activeObjectOf(app))); })
        .waitFor("typed into the page", [](Object* app) { return shows(app, "keys42"); }, desktopwaits::StepMs)
        .act("typed", [typed](Object*) { return keysReport(typed, "typed"); });
    DesktopRun run(x, options, std::move(script));

    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }, desktopwaits::StartMs)) << "no prompt";
    const ScreenBoxes shown = boxesWhen(run, [](const ScreenBoxes& b) {
        if (!b.row("paths.txt") || !b.row("beds.txt")) return false;
        for (const ScreenBox& box : b.all)
            if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "PowerTerm.mcc") return true;
        return false;
    });
    // The first of the two rows.
    const ScreenBox* row = shown.row("beds.txt");
    ASSERT_NE(row, nullptr) << boxesText();
    if (shown.row("paths.txt")->y < row->y) row = shown.row("paths.txt");
    const ScreenBox* terminal = nullptr;
    for (const ScreenBox& box : shown.all)
        if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "PowerTerm.mcc") terminal = &box;
    ASSERT_NE(terminal, nullptr) << boxesText();

    ASSERT_TRUE(x.click(row->centreX(), row->centreY()));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(clicked); }, desktopwaits::StepMs)) << "the click";
    ASSERT_TRUE(x.key("Down"));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(moved); }, desktopwaits::StepMs))
        << "Down did not move the row\n" << screenshot("down");
    ASSERT_TRUE(x.key("Tab"));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(tabbed); }, desktopwaits::StepMs))
        << "Tab did not move the active object\n" << screenshot("tab");
    screenshot("tabbed");

    ASSERT_TRUE(x.click(terminal->centreX(), terminal->centreY()));
    ASSERT_TRUE(x.type("echo keys$((6*7))"));
    ASSERT_TRUE(x.key("Return"));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(typed); }, desktopwaits::StepMs))
        << "the typing did not reach the shell\n" << screenshot("typed");

    const ScreenBox* main = shown.window(MainTitle);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(x.sendCloseRequest(main->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

// The main window's cycle chain, in tree order: each object's text (or help
// text) and its box in the window, a line each.
std::string mainChain(Object* app)
{
    const sim::Inspector in;
    std::string out;
    for (Object* obj : in.find(journey::mainWindow(app), [&in](Object* o) {
             return in.get(o, MUIA_CycleChain) != 0 && in.reachable(o);
         })) {
        std::string text = sim::Inspector::plainText(in.text(obj));
        if (text.empty() && in.get(obj, MUIA_ShortHelp)) text = reinterpret_cast<const char*>(in.get(obj, MUIA_ShortHelp));
        const sim::Box b = in.box(obj);
        out += in.className(obj) + "\t" + text + "\t" + std::to_string(b.left) + "\t" + std::to_string(b.top) + "\t" +
               std::to_string(b.width) + "\t" + std::to_string(b.height) + "\n";
    }
    return out;
}

// The main window worked by Tab alone: the frame walks its whole cycle
// chain in the order the objects show (a picture at each stop), from the
// repository switch through the changes' buttons, list, message and Commit
// to the output log's buttons, and wraps. Then a message typed, Tab: the
// frame is on Commit, typed letters go nowhere else, and Space there
// commits the message as typed.
TEST_F(DesktopKeys, TheMainWindowsChainIsWalkedAndTabLeavesTheMessageForCommit)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    const std::string chainFile = scratch.file("chain");
    const std::string after = scratch.file("after");
    // The walk below takes a step per stop of the chain, each as fast as the
    // machine goes (a loaded one took over a minute for it): the program
    // waits for the commit as long as the test may run, and the test's own
    // steps say where a walk got stuck.
    const auto testLeft =
        std::chrono::duration_cast<std::chrono::milliseconds>(sim::testDeadline() - std::chrono::steady_clock::now());
    const ULONG walkMs = static_cast<ULONG>(std::max<long long>(testLeft.count(), 3LL * desktopwaits::StartMs));
    sim::Script script = sim::parseScript("wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    script.act("stage", [](Object* app) { return sim::Driver().chooseMenu(app, {"Changes", "Stage All Changes"}); })
        .waitFor("Commit enabled", [](Object* app) { return journey::enabled(app, "Commit to main"); },
                 desktopwaits::StepMs)
        .act("chain", [chainFile](Object* app) { return keysReport(chainFile, mainChain(app)); })
        .waitFor("committed", [](Object* app) { return !journey::enabled(app, "Commit to main"); }, walkMs)
        .act("after", [after](Object* app) {
            const sim::Inspector in;
            Object* message = in.byClass(journey::mainWindow(app), MUIC_String).front();
            return keysReport(after, "message [" + in.text(message) + "]\nrepositories shown " +
                                         std::to_string(journey::buttonShowing(app, "Add") != nullptr &&
                                                        in.visible(journey::buttonShowing(app, "Add"))) +
                                         "\n" + in.view(journey::mainWindow(app)));
        });
    DesktopRun run(x, world.options(), std::move(script));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(chainFile); }, desktopwaits::StartMs)) << boxesText();
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Stage"); });
    const unsigned long main = boxes.window(MainTitle)->xid;
    boxes = run.waitForBoxes(boxesFile(), [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, main); });
    ASSERT_TRUE(wm.caughtUp());

    // The chain's boxes on the screen: the window's boxes moved by where
    // the Stage button is.
    std::vector<ScreenBox> chain;
    std::ifstream lines(chainFile);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        ScreenBox box;
        std::string className, text;
        std::getline(fields, className, '\t');
        std::getline(fields, text, '\t');
        fields >> box.x >> box.y >> box.width >> box.height;
        box.kind = "object";
        box.fields = {className, "", text};
        chain.push_back(box);
    }
    const auto named = [&chain](const std::string& text) {
        const auto at = std::find_if(chain.begin(), chain.end(), [&](const ScreenBox& b) { return b.text() == text; });
        return static_cast<int>(at - chain.begin());
    };
    const int stage = named("Stage"), commit = named("Commit to main");
    const int message = static_cast<int>(
        std::find_if(chain.begin(), chain.end(), [](const ScreenBox& b) { return b.fields[0] == "String.mui"; }) -
        chain.begin());
    ASSERT_LT(commit, static_cast<int>(chain.size())) << boxesText();
    ASSERT_LT(message, static_cast<int>(chain.size())) << boxesText();
    ASSERT_NE(boxes.object("Stage"), nullptr) << boxesText();
    const int dx = boxes.object("Stage")->x - chain[stage].x, dy = boxes.object("Stage")->y - chain[stage].y;
    for (ScreenBox& box : chain) {
        box.x += dx;
        box.y += dy;
    }
    // The order they show: the changes' buttons left to right, then the
    // list, the message and Commit below them.
    EXPECT_EQ(named("Unstage"), stage + 1);
    EXPECT_EQ(named("Refresh"), stage + 2);
    int list = stage + 3;
    while (list < message && chain[list].fields[0].rfind("List.mui", 0) != 0) ++list;
    EXPECT_LT(list, message);
    EXPECT_EQ(commit, message + 1) << "Commit follows the message";

    // Each stop framed in turn, the one before not; the chain wraps.
    for (size_t stop = 0; stop <= chain.size(); ++stop) {
        const ScreenBox& box = chain[stop % chain.size()];
        const ScreenBox* before = stop == 0 ? nullptr : &chain[stop - 1];
        ASSERT_TRUE(x.key("Tab"));
        EXPECT_TRUE(frameOn("stop" + std::to_string(stop), box, {before}))
            << "stop " << stop << ": " << box.fields[0] << " " << box.text();
    }

    // To the message (the first stop is active), a message, Tab.
    for (int i = 0; i < message; ++i) ASSERT_TRUE(x.key("Tab"));
    EXPECT_TRUE(frameOn("message", chain[message], {&chain[commit]}));
    ASSERT_TRUE(x.type("Subject line"));
    ASSERT_TRUE(x.key("Tab"));
    EXPECT_TRUE(frameOn("commit", chain[commit], {&chain[message]}));
    ASSERT_TRUE(x.type("after"));
    EXPECT_TRUE(frameOn("after", chain[commit], {&chain[message], &chain[0]}));
    ASSERT_TRUE(x.type(" tab"));
    EXPECT_TRUE(waitUntil([&] { return world.git.gitRun({"log", "-1", "--format=%B"}).out == "Subject line\n\n"; },
                          desktopwaits::StepMs))
        << world.git.gitRun({"log", "-1", "--format=%B"}).out << screenshot("committed");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(after); }, desktopwaits::StepMs));
    std::ifstream report(after);
    std::stringstream seen;
    seen << report.rdbuf();
    EXPECT_EQ(seen.str().find("after"), std::string::npos) << seen.str();
    EXPECT_NE(seen.str().find("message []\nrepositories shown 0\n"), std::string::npos) << seen.str();

    ASSERT_TRUE(x.sendCloseRequest(main));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

// History's scroll bar: pressed on its knob, dragged past the list's bottom
// and out of the window, released there: the list shows its last commits.
TEST_F(DesktopKeys, HistorysScrollBarFollowsADragOutOfTheWindow)
{
    // A repository of its own, its history long enough to scroll.
    world.git.init("long");
    world.git.use("long");
    world.git.importCommits(120);
    world.git.write("beds.txt", "west bed: spinach\n");
    world.useRepository();
    const std::string atEnd = scratch.file("at-end");
    auto loaded = std::make_shared<LONG>(0);
    sim::Script script = sim::parseScript("wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    script.act("history tab", [](Object* app) { return journey::clickTab(journey::mainWindow(app), "History"); })
        .waitFor("the history",
                 [loaded](Object* app) {
                     Object* list = listShowing(app, "commit 100");
                     *loaded = list ? static_cast<LONG>(sim::Inspector().get(list, MUIA_List_TotalPixel)) : 0;
                     return list != nullptr;
                 },
                 desktopwaits::StepMs)
        // The end of the rows read before the drag: reaching it reads the
        // next ones, which the list then shows below.
        .waitFor("dragged to the end",
                 [loaded](Object* app) {
                     Object* list = listShowing(app, "commit 100");
                     const sim::Inspector in;
                     const auto top = static_cast<LONG>(static_cast<ULONG>(in.get(list, MUIA_List_TopPixel)));
                     const auto shown = static_cast<LONG>(in.get(list, MUIA_List_VisiblePixel));
                     return list && top > 0 && top >= *loaded - shown;
                 },
                 desktopwaits::StepMs)
        .act("at the end", [atEnd](Object*) { return keysReport(atEnd, "end"); });
    DesktopRun run(x, world.options(), std::move(script));
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.row("commit 120"); });
    const ScreenBox* row = boxes.row("commit 120");
    ASSERT_NE(row, nullptr) << boxesText();
    const ScreenBox* list = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && !box.fields.empty() && box.fields[0].rfind("List.mui", 0) == 0 && box.x <= row->x &&
            box.y <= row->y && box.x + box.width >= row->x + row->width && box.y + box.height > row->y)
            list = &box;
    }
    ASSERT_NE(list, nullptr) << boxesText();
    const ScreenBox* main = boxes.window(MainTitle);
    ASSERT_NE(main, nullptr);
    const int barX = list->x + list->width - 6;
    const std::string bx = std::to_string(barX);
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", bx, std::to_string(list->y + 8), "mousedown", "1", "mousemove",
                           "--sync", bx, std::to_string(list->y + list->height / 2), "mousemove", "--sync",
                           std::to_string(barX + 40), std::to_string(list->y + list->height + 30), "mousemove",
                           "--sync", std::to_string(main->x + main->width + 20),
                           std::to_string(main->y + main->height + 20), "mouseup", "1"}));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(atEnd); }, desktopwaits::StepMs))
        << "the list stopped short of its end\n" << screenshot("released");
    screenshot("end");

    ASSERT_TRUE(x.sendCloseRequest(main->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

}  // namespace
