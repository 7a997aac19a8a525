#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "Components/WindowIds.hpp"
#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenClick.hpp"
#include "support/ScreenPicture.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

// The program on a virtual X server of the test's own, used as a person
// uses it: xdotool moves the pointer, clicks and types; the run's `boxes`
// file says where things are.
namespace {

class Desktop : public DesktopProgramTest {
protected:
    // The script's first steps: the main window with the repository's
    // changes, its headless picture in pictureFile(), its boxes kept in
    // boxesFile().
    std::string ready() const
    {
        return "wait \"beds.txt\"\npicture \"" + pictureFile() + "\"\nboxes \"" + boxesFile() + "\"\n";
    }
    std::string pictureFile() const { return scratch.file("main.png"); }

    // Whether the server shows the main window's headless picture (without
    // its menu bar, the first rows) pixel for pixel where the window's
    // box is, within the time; `differing` counts the pixels that do not.
    bool showsPicture(const ScreenBox& main, int& differing) const
    {
        const sim::Picture expected = sim::readPicture(pictureFile());
        const int bar = expected.height - main.height;
        if (expected.empty() || expected.width != main.width || bar <= 0) return false;
        return waitUntil(
            [&] {
                const sim::Picture screen = screenPicture(x);
                if (screen.width < main.x + main.width || screen.height < main.y + main.height) return false;
                differing = 0;
                for (int yy = 0; yy < main.height; ++yy) {
                    for (int xx = 0; xx < main.width; ++xx) {
                        differing += (screen.at(main.x + xx, main.y + yy) & 0xffffff) !=
                                     (expected.at(xx, bar + yy) & 0xffffff);
                    }
                }
                return differing == 0;
            },
            desktopwaits::StepMs);
    }

    bool click(const ScreenBox* box) const { return clickShown(x, box); }

    // beds.txt's diff is on the screen (its line in the diff view).
    static bool showsTheDiff(const ScreenBoxes& b) { return b.object("-west bed: lettuce") || b.row("lettuce"); }

    // The whole screen as it is now, kept beside the test programs (a
    // failure's picture: was the row shown selected, the button enabled?).
    std::string screenNow(const std::string& name) const
    {
        const std::string path = std::string(QUILLMERE_TEST_BINARY_DIR) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
        return x.screenshot(path) ? "the screen then: " + path + "\n" : "no picture of the screen\n";
    }

    std::string status() const { return world.git.git({"status", "--porcelain"}); }

    // The repository list as the program keeps it: the fixture's one
    // repository, current.
    void expectListIntact() const
    {
        const nlohmann::json document =
            nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"), nullptr, false);
        ASSERT_FALSE(document.is_discarded());
        ASSERT_EQ(document["repositories"].size(), 1u) << document.dump();
        const nlohmann::json& entry = document["repositories"][0];
        EXPECT_EQ(entry["name"], "repo");
        EXPECT_EQ(entry["path"], world.git.platformPath("repo"));
        EXPECT_TRUE(entry.contains("current"));
    }

    void expectQuitCleanly(DesktopRun& run) const
    {
        const sim::ProgramResult result = run.finish();
        EXPECT_EQ(result.signal, 0) << result.standardError;
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
        EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
        expectListIntact();
    }
};

// The main window is a desktop window showing the toolkit's picture of it,
// at its size, below the menu bar; the window manager's close request
// quits the program as its close gadget does.
TEST_F(Desktop, MainWindowShowsItsPictureAndItsCloseRequestQuits)
{
    DesktopRun run(x, world.options(), ready());
    const ScreenBoxes boxes = boxesWhen(run);
    const ScreenBox* main = boxes.window(MainTitle);
    ASSERT_NE(main, nullptr) << boxesText();
    EXPECT_TRUE(x.mapped(main->xid));
    EXPECT_EQ(x.windowsNamed(MainTitle), std::vector<unsigned long>{main->xid});
    int differing = -1;
    EXPECT_TRUE(showsPicture(*main, differing)) << differing << " pixels differ";

    ASSERT_TRUE(x.sendCloseRequest(main->xid));
    expectQuitCleanly(run);
}

// A click on the modified file's row and one on Stage stage it; a message
// typed into the commit box and a click on the commit button commit it.
TEST_F(Desktop, PointerAndKeysStageAndCommit)
{
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    const ScreenBox* row = boxes.row("beds.txt");
    ASSERT_NE(row, nullptr) << boxesText();
    const std::string rowAt = std::to_string(row->centreX()) + "," + std::to_string(row->centreY());
    ASSERT_TRUE(click(row));
    // As a person does: Stage once the clicked file's diff shows.
    const ScreenBoxes shown = boxesWhen(run, showsTheDiff);
    ASSERT_TRUE(showsTheDiff(shown))
        << "clicked at " << rowAt << "\n" << boxesText() << screenNow("row");
    boxes = shown;
    ASSERT_TRUE(click(boxes.object("Stage")));
    EXPECT_TRUE(waitUntil([&] { return status() == "M  beds.txt\n"; }, desktopwaits::StepMs))
        << status() << "clicked at " << rowAt << " and "
        << boxes.object("Stage")->centreX() << "," << boxes.object("Stage")->centreY() << "\n"
        << screenNow("stage");

    // The commit box: the field after its label.
    const ScreenBox* label = boxes.object("Commit Message");
    ASSERT_NE(label, nullptr);
    const ScreenBox* field = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.fields.at(0) == "String.mui" && box.y > label->y) {
            field = &box;
            break;
        }
    }
    ASSERT_NE(field, nullptr) << boxesText();
    ASSERT_TRUE(click(field));
    ASSERT_TRUE(x.type("Plant spinach"));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Plant spinach"); });
    ASSERT_NE(boxes.object("Plant spinach"), nullptr) << boxesText();
    ASSERT_TRUE(click(boxes.object("Commit to main")));
    EXPECT_TRUE(waitUntil(
        [&] { return world.git.gitRun({"log", "-1", "--format=%s"}).out == "Plant spinach\n"; }, desktopwaits::StepMs));
    EXPECT_TRUE(waitUntil([&] { return status().empty(); }, desktopwaits::StepMs)) << status();

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// Raw, Context Raw and Unified Simple: the file clicked again after a
// Refresh (which drops the selection) shows its diff at once, drawn on the
// screen, not a blank view until the window is resized.
TEST_F(Desktop, EveryTextModeDrawsTheDiffWhenTheFileIsClickedAgain)
{
    DesktopRun run(x, world.options(),
                   "wait \"beds.txt\"\nselect \"Changes\" \"beds.txt\"\ncycle \"Unified\" \"Raw\"\n"
                   "wait \"west bed: spinach\"\nboxes \"" + boxesFile() + "\"\n");
    const auto spinach = [](const ScreenBoxes& b) { return b.row("west bed: spinach") != nullptr; };
    ScreenBoxes boxes = boxesWhen(run, spinach);
    ASSERT_TRUE(spinach(boxes)) << boxesText();
    const ScreenBox* listed = boxes.find("row", "beds.txt");
    for (const ScreenBox& box : boxes.all) {
        if (!listed && box.kind == "row" && box.text().ends_with("beds.txt") && box.text().find("diff") == std::string::npos)
            listed = &box;
    }
    ASSERT_NE(listed, nullptr) << boxesText();
    const ScreenBox fileRow = *listed;
    // Pixels of the row that are not its background (the top-left one).
    const auto inked = [&](const ScreenBox& row) {
        const sim::Picture screen = screenPicture(x);
        if (screen.empty() || row.x + row.width > screen.width || row.y + row.height > screen.height) return 0;
        const uint32_t background = screen.at(row.x, row.y) & 0xffffff;
        int n = 0;
        for (int yy = row.y; yy < row.y + row.height; ++yy) {
            for (int xx = row.x; xx < row.x + row.width; ++xx) n += (screen.at(xx, yy) & 0xffffff) != background;
        }
        return n;
    };
    const std::vector<std::string> modes = {"Raw", "Context Raw", "Unified Simple"};
    for (size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(modes[i]);
        if (i > 0) {
            // The mode cycle (its entry is drawn, not listed): a click takes the next.
            const ScreenBox* cycle = nullptr;
            for (const ScreenBox& box : boxes.all) {
                if (!cycle && box.kind == "object" && box.fields.at(0).starts_with("Cycle.mui")) cycle = &box;
            }
            ASSERT_TRUE(click(cycle)) << boxesText();
        }
        ASSERT_TRUE(click(boxes.object("Refresh")));
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return !spinach(b); });
        ASSERT_FALSE(boxes.empty()) << boxesText();
        ASSERT_TRUE(click(&fileRow));
        boxes = boxesWhen(run, spinach);
        ASSERT_TRUE(spinach(boxes)) << "no diff after the file was clicked again\n" << boxesText() << screenNow(modes[i]);
        const ScreenBox line = *boxes.row("west bed: spinach");
        EXPECT_TRUE(waitUntil([&] { return inked(line) > 20; }, desktopwaits::StepMs))
            << "the diff's line is not drawn\n" << screenNow(modes[i]);
    }
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// A commit message of several lines typed with Return and its kin: the
// field shows its rows and git keeps the message as typed.
TEST_F(Desktop, CommitMessageTypedWithReturnKeepsItsBody)
{
    world.git.git({"add", "beds.txt"});
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Commit Message"); });
    const ScreenBox* label = boxes.object("Commit Message");
    ASSERT_NE(label, nullptr) << boxesText();
    const ScreenBox* field = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.fields.at(0) == "String.mui" && box.y > label->y) {
            field = &box;
            break;
        }
    }
    ASSERT_NE(field, nullptr) << boxesText();
    EXPECT_GE(field->height, 4 * label->height) << "several rows high";
    ASSERT_TRUE(click(field));
    ASSERT_TRUE(x.type("Plant spinach"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(x.key("KP_Enter"));
    ASSERT_TRUE(x.type("The west bed gets spinach,"));
    ASSERT_TRUE(x.key("shift+Return"));
    ASSERT_TRUE(x.type("the lettuce moves"));
    ASSERT_TRUE(x.key("ctrl+j"));
    ASSERT_TRUE(x.type("east."));
    const std::string message = "Plant spinach\n\nThe west bed gets spinach,\nthe lettuce moves\neast.";
    std::string shown = message;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    boxes = boxesWhen(run, [&shown](const ScreenBoxes& b) { return b.object(shown); });
    ASSERT_NE(boxes.object(shown), nullptr) << boxesText() << screenNow("typed");
    ASSERT_TRUE(click(boxes.object("Commit to main")));
    EXPECT_TRUE(waitUntil(
        [&] { return world.git.gitRun({"log", "-1", "--format=%B"}).out == message + "\n\n"; }, desktopwaits::StepMs))
        << world.git.gitRun({"log", "-1", "--format=%B"}).out;

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// The .gitignore editor shows the file's rows; a click at the end of the
// third row and typing change that row alone, as Save writes it.
TEST_F(Desktop, GitIgnoreRowClickedAndTypedIsSavedAlone)
{
    world.git.write(".gitignore", "build/\n*.o\n# comment\ntmp/\n");
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Commit Message"); });
    // One row of text is as high as a label.
    const int rowHeight = boxes.object("Commit Message")->height;
    ASSERT_TRUE(click(boxes.widget("Repository"))) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Repository Settings..."); });
    ASSERT_TRUE(click(boxes.widget("Repository Settings..."))) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Ignored files"); });
    ASSERT_TRUE(click(boxes.object("Ignored files"))) << boxesText();
    const std::string shown = "build/ *.o # comment tmp/ ";
    boxes = boxesWhen(run, [&shown](const ScreenBoxes& b) { return b.object(shown); });
    const ScreenBox* editor = boxes.object(shown);
    ASSERT_NE(editor, nullptr) << boxesText();
    EXPECT_GE(editor->height, 5 * rowHeight) << "as many rows as the box holds";

    // The rows start below the frame (4 pixels).
    ScreenBox thirdRowEnd = *editor;
    thirdRowEnd.x = editor->x + editor->width - 40;
    thirdRowEnd.width = 2;
    thirdRowEnd.y = editor->y + 4 + 2 * rowHeight + rowHeight / 2 - 1;
    thirdRowEnd.height = 2;
    ASSERT_TRUE(click(&thirdRowEnd));
    ASSERT_TRUE(x.type(" newline"));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("build/ *.o # comment newline tmp/ "); });
    ASSERT_NE(boxes.object("build/ *.o # comment newline tmp/ "), nullptr) << boxesText() << screenNow("typed");
    ASSERT_TRUE(click(boxes.object("Save")));
    EXPECT_TRUE(waitUntil([&] { return world.git.read(".gitignore") == "build/\n*.o\n# comment newline\ntmp/\n"; },
                          desktopwaits::StepMs))
        << world.git.read(".gitignore");

    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.window("Repository Settings..."); });
    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// A menu item chosen through the menu bar asks with a requester, a modal
// dialog over the window: its close request answers 0 (nothing happens), a
// click on a gadget is the program's answer.
TEST_F(Desktop, MenuBarItemThenRequesterAnsweredByAClick)
{
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    const auto ask = [&] {
        boxes = boxesWhen(run);
        if (!click(boxes.widget("Changes"))) return false;
        boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard All Changes"); });
        if (!click(boxes.widget("Discard All Changes"))) return false;
        boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard Changes..."); });
        return boxes.widget("Discard Changes...") != nullptr;
    };
    ASSERT_TRUE(ask()) << boxesText();
    ASSERT_TRUE(x.sendCloseRequest(boxes.widget("Discard Changes...")->xid));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Discard Changes..."); });
    EXPECT_EQ(boxes.widget("Discard Changes..."), nullptr) << boxesText();
    EXPECT_EQ(status(), " M beds.txt\n");

    ASSERT_TRUE(ask()) << boxesText();
    const unsigned long dialog = boxes.widget("Discard Changes...")->xid;
    EXPECT_NE(dialog, boxes.window(MainTitle)->xid);
    // While the program waits for the answer, its window still redraws:
    // moved away, the dialog uncovers the window's picture.
    ASSERT_TRUE(x.xdotool({"windowmove", std::to_string(dialog), "700", "600"}));
    int differing = -1;
    EXPECT_TRUE(showsPicture(*boxes.window(MainTitle), differing)) << differing << " pixels differ";
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard Changes") && b.widget("Discard Changes")->x >= 700; });
    EXPECT_NE(boxes.find("widget", "Cancel"), nullptr);
    const ScreenBox* discard = boxes.find("widget", "Discard Changes");
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->xid, dialog);
    ASSERT_TRUE(click(discard));

    EXPECT_TRUE(waitUntil([&] { return status().empty(); }, desktopwaits::StepMs)) << status();
    EXPECT_EQ(world.git.read("beds.txt"), "west bed: lettuce\n");
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Discard Changes..."); });
    EXPECT_FALSE(x.mapped(dialog));
    // The keyboard goes back to the window (no window manager gives it).
    const unsigned long main = boxes.window(MainTitle)->xid;
    EXPECT_TRUE(waitUntil([&] { return x.focused() == main; }, desktopwaits::StepMs)) << x.focused() << " " << main;

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// The changes panel's "..." button opens its pop-up menu at the pointer; a
// click beside it dismisses it (nothing chosen), a click on an item runs it.
TEST_F(Desktop, PopupMenuAnsweredWithClicks)
{
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    const ScreenBox* dots = nullptr;  // the leftmost: the changes panel's
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.text() == "..." && (!dots || box.x < dots->x)) dots = &box;
    }
    ASSERT_NE(dots, nullptr) << boxesText();
    const ScreenBox button = *dots;
    ASSERT_TRUE(click(&button));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Stage All Changes"); });
    ASSERT_NE(boxes.widget("Stage All Changes"), nullptr) << boxesText();
    ASSERT_TRUE(x.click(x.width() - 10, x.height() - 10));  // the bare screen
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Stage All Changes"); });
    EXPECT_EQ(boxes.widget("Stage All Changes"), nullptr) << boxesText();
    EXPECT_EQ(status(), " M beds.txt\n");

    ASSERT_TRUE(click(&button));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Stage All Changes"); });
    const ScreenBox* item = boxes.widget("Stage All Changes");
    ASSERT_NE(item, nullptr) << boxesText();
    EXPECT_NE(item->xid, boxes.window(MainTitle)->xid);  // a pop-over of its own
    ASSERT_TRUE(click(item));
    // Where the item was clicked and what the screen held then tell a lost
    // click from a choice the program did not act on.
    EXPECT_TRUE(waitUntil([&] { return status() == "M  beds.txt\n"; }, desktopwaits::StepMs))
        << status() << "clicked at " << item->centreX() << "," << item->centreY() << "\n"
        << screenNow("popup") << boxesText();

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// The output log's save button, known by its help text.
sim::Result clickSaveLogButton(Object* app)
{
    const sim::Inspector in;
    for (Object* window : in.windows(app)) {
        const std::vector<Object*> found = in.find(window, [&in](Object* obj) {
            const char* help = reinterpret_cast<const char*>(in.get(obj, MUIA_ShortHelp));
            return help && std::string(help) == "Save output log to file";
        });
        if (!found.empty()) return sim::Driver().click(found.front());
    }
    return sim::Result::refused("no save button");
}

// The save window's file pop-up opens the desktop's file chooser at the
// name field's path; the file chosen there arrives in the field in the
// platform's form.
TEST_F(Desktop, FileChooserAnswersTheSaveWindowsFilePopup)
{
    const TemporaryDirectory drawer;  // the program's current drawer
    drawer.write("garden.log", "old log\n");
    sim::ProgramOptions options = world.options();
    options.currentDirectory = drawer.path();
    sim::Script script = sim::parseScript("wait \"beds.txt\"\n");
    script.act("save window", clickSaveLogButton).append(sim::parseScript("boxes \"" + boxesFile() + "\"\n"));
    DesktopRun run(x, options, std::move(script));

    const std::string saveTitle = "Save/export output log to file...";
    ScreenBoxes boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.window(saveTitle); });
    const ScreenBox* save = boxes.window(saveTitle);
    ASSERT_NE(save, nullptr) << boxesText();
    const ScreenBox* popButton = nullptr;  // the image button after the name field
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.xid == save->xid && box.fields.at(0) == "Image.mui") {
            popButton = &box;
            break;
        }
    }
    ASSERT_TRUE(click(popButton)) << boxesText();
    const unsigned long saveWindow = save->xid;  // boxes are read again below

    // The chooser lists its files in a tree view (no widget per row): the
    // file is named as a person may name it, in its location field.
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Select a file") && b.widget("Open"); });
    const ScreenBox* chooser = boxes.widget("Select a file");
    ASSERT_NE(chooser, nullptr) << boxesText();
    EXPECT_NE(chooser->xid, saveWindow);
    const std::string leaf = std::filesystem::path(drawer.path()).filename();
    EXPECT_NE(boxes.widget(leaf), nullptr) << boxesText();  // its path bar shows the drawer
    const unsigned long chooserWindow = chooser->xid;  // boxes are read again below
    // The location field, shown by Ctrl+L. Keys typed before it has the
    // keyboard are lost, and another of the program's windows may have
    // taken the focus meanwhile (no window manager gives it back on a
    // click here): the chooser is given the focus, the path is typed into
    // the field once it shows, after a click into it, and typed again over
    // all of it until the field holds it whole, as a person would.
    const auto locationField = [chooserWindow](const ScreenBoxes& b) -> const ScreenBox* {
        for (const ScreenBox& box : b.all) {
            if (box.kind == "widget" && box.xid == chooserWindow && box.fields.at(0) == "GtkText") return &box;
        }
        return nullptr;
    };
    const std::string path = drawer.file("garden.log");
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
        ASSERT_TRUE(x.focus(chooserWindow));
        if (!locationField(boxes)) {
            ASSERT_TRUE(x.key("ctrl+l"));
            boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return locationField(b) != nullptr; });
        }
        ASSERT_TRUE(click(locationField(boxes))) << boxesText();
        ASSERT_TRUE(x.key("ctrl+a"));
        ASSERT_TRUE(x.type(path));
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) {
            const ScreenBox* field = locationField(b);
            return field && field->text() == path;
        });
        typed = !boxes.empty();
        if (!typed) boxes = boxesWhen(run);
    }
    ASSERT_TRUE(typed) << boxesText();
    ASSERT_TRUE(x.key("Return"));

    const std::string chosen = platformPathOf(path);
    boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.object(chosen); });
    ASSERT_NE(boxes.object(chosen), nullptr) << boxesText();
    EXPECT_EQ(boxes.widget("Select a file"), nullptr);  // the chooser is gone

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// A text the program copies (the diff header's "Copy File Name") is on
// the desktop's clipboard too.
TEST_F(Desktop, CopiedTextIsOnTheDesktopsClipboard)
{
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    ASSERT_TRUE(click(boxes.row("beds.txt"))) << boxesText();
    // The diff header's "..." (the rightmost), enabled once a file is shown.
    boxes = boxesWhen(run, showsTheDiff);
    const ScreenBox* dots = nullptr;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "object" && box.text() == "..." && (!dots || box.x > dots->x)) dots = &box;
    }
    ASSERT_TRUE(click(dots)) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Copy File Name"); });
    ASSERT_TRUE(click(boxes.widget("Copy File Name"))) << boxesText();
    EXPECT_TRUE(waitUntil([&] { return x.clipboardText(500) == "beds.txt"; }, desktopwaits::StepMs)) << x.clipboardText();

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// A display that goes away during the run ends the program as a quit does:
// status 0, the repository list saved.
TEST_F(Desktop, StoppedServerEndsTheProgramAsAQuit)
{
    DesktopRun run(x, world.options(), ready());
    ASSERT_FALSE(boxesWhen(run).empty()) << boxesText();
    x.stop();
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.signal, 0) << result.standardError;
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_NE(result.standardError.find("the display went away"), std::string::npos) << result.standardError;
    EXPECT_TRUE(result.protocolErrors.empty()) << result.protocolErrors.front().message;
    expectListIntact();
}

// The same while a requester waits for its answer in a dialog.
TEST_F(Desktop, StoppedServerEndsTheProgramAsAQuitWhileARequesterWaits)
{
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    ASSERT_TRUE(click(boxes.widget("Changes"))) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard All Changes"); });
    ASSERT_TRUE(click(boxes.widget("Discard All Changes"))) << boxesText();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard Changes..."); });
    ASSERT_NE(boxes.widget("Discard Changes..."), nullptr) << boxesText();
    x.stop();
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.signal, 0) << result.standardError;
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(status(), " M beds.txt\n");  // the requester answered 0
    expectListIntact();
}

// An idle program waits without using the processor.
TEST_F(Desktop, IdleProgramUsesNoMeasurableCpu)
{
    DesktopRun run(x, world.options(), ready());
    const ScreenBoxes boxes = boxesWhen(run);
    ASSERT_FALSE(boxes.empty()) << boxesText();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first frames settle
    const long before = processCpuMilliseconds(run.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = processCpuMilliseconds(run.pid());
    ASSERT_GE(before, 0);
    EXPECT_LT(after - before, 100) << "ms of CPU time in 2 s";  // under 5 % of a core

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    expectQuitCleanly(run);
}

// Maximised on a 1600 by 1000 screen, the window gives its room to the diff
// and the output log; dragging the divider between them moves the room from
// one to the other; the window manager is told the window's minimum, and a
// smaller window never lays the toolkit's window out below it.
TEST_F(Desktop, MaximisedWindowsDividerMovesRoomAndTheWindowKeepsItsMinimum)
{
    XServer screen(1600, 1000);
    ASSERT_TRUE(screen.running()) << screen.failure();
    DesktopRun run(screen, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run);
    ASSERT_NE(boxes.window(MainTitle), nullptr) << boxesText();
    const std::string xid = std::to_string(boxes.window(MainTitle)->xid);
    int minW = 0;
    int minH = 0;
    ASSERT_TRUE(screen.minimumSize(boxes.window(MainTitle)->xid, minW, minH));

    ASSERT_TRUE(screen.xdotool({"windowmove", xid, "0", "0", "windowsize", xid, "1600", "1000"}));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.window(MainTitle)->width == 1600; });
    const ScreenBox* main = boxes.window(MainTitle);
    ASSERT_EQ(main->width, 1600) << boxesText();
    const ScreenBox* log = boxes.objectWithUserData(WindowIds::BottomPanel.id);
    const ScreenBox* toolBar = boxes.objectWithUserData(WindowIds::TopNavBar.id);
    ASSERT_NE(log, nullptr);
    ASSERT_NE(toolBar, nullptr);
    const int toolBarHeight = toolBar->height;
    const int toolBarBottom = toolBar->y + toolBarHeight;
    const int logBottom = log->y + log->height;
    EXPECT_GE((logBottom - toolBarBottom) * 10, main->height * 6) << boxesText();

    // The divider: the balance as wide as the diff, above the log.
    const ScreenBox* divider = nullptr;
    for (const ScreenBox& b : boxes.all) {
        if (b.kind == "object" && b.fields.at(0) == "Balance.mui" && b.width > b.height && b.y < log->y) {
            divider = &b;
        }
    }
    ASSERT_NE(divider, nullptr) << boxesText();
    const int logHeight = log->height;
    const std::string cx = std::to_string(divider->centreX());
    const int cy = divider->centreY();
    ASSERT_TRUE(screen.xdotool({"mousemove", "--sync", cx, std::to_string(cy), "mousedown", "1", "mousemove", "--sync",
                                cx, std::to_string(cy - 60), "mousemove", "--sync", cx, std::to_string(cy - 120), "mouseup",
                                "1"}));
    boxes = boxesWhen(run, [&](const ScreenBoxes& b) {
        const ScreenBox* l = b.objectWithUserData(WindowIds::BottomPanel.id);
        return l && l->height != logHeight;
    });
    log = boxes.objectWithUserData(WindowIds::BottomPanel.id);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->height, logHeight + 120) << boxesText();
    EXPECT_EQ(log->y + log->height, logBottom);  // the room came from the diff above
    EXPECT_EQ(boxes.objectWithUserData(WindowIds::TopNavBar.id)->height, toolBarHeight);

    // Made smaller than its minimum, the window is laid out at its minimum.
    ASSERT_TRUE(screen.xdotool({"windowsize", xid, "200", "150"}));
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.window(MainTitle)->width < 1600; });
    main = boxes.window(MainTitle);
    EXPECT_GE(main->width, minW) << boxesText();
    // Nothing is cut off: the tool bar's last button and the status bar
    // lie inside the window.
    const ScreenBox* push = boxes.object("Push");
    const ScreenBox* statusBar = boxes.objectWithUserData(WindowIds::StatusBar.id);
    ASSERT_NE(push, nullptr) << boxesText();
    ASSERT_NE(statusBar, nullptr) << boxesText();
    EXPECT_LE(push->x + push->width, main->x + main->width);
    EXPECT_LE(statusBar->y + statusBar->height, main->y + main->height);

    ASSERT_TRUE(screen.sendCloseRequest(main->xid));
    expectQuitCleanly(run);
}

}  // namespace
