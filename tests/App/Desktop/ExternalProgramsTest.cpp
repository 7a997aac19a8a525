#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <standin/driver.h>
#include <standin/script.h>

#include "Core/ReturnId.hpp"
#include "support/DesktopRun.hpp"
#include "support/OnPath.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenClick.hpp"
#include "support/StubRecords.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/TextHolds.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

// The viewer, the editor and the shell window as a person reaches them:
// a double click on a changed file, "Open in Editor" and "Open in Shell",
// with the default settings. On the test's own X server, recording
// stand-ins for xdg-open and the terminal (first on PATH) show what the host
// was asked to start; without a display, the output log says why nothing
// opened.
namespace {

// A name that must reach the viewer as one argument and never as an option.
const std::string Name = "-west \"bed\" plan.txt";


class ExternalPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.git.init();
        world.git.commitFiles({{Name, "west bed: lettuce\n"}}, "first");
        world.git.write(Name, "west bed: spinach\n");
        world.useRepository();
        for (const char* name : {"xdg-open", "x-terminal-emulator"}) {
            const std::string record = world.stubs.file("records/" + std::string(name));
            // Appends the working directory and the arguments after a "--",
            // in one write.
            world.stubs.write("bin/" + std::string(name),
                              "#!/bin/sh\nr=\"--\n$(pwd)\n\"\nfor a in \"$@\"; do r=\"$r$a\n\"; done\nprintf '%s' \"$r\" >> '" +
                                  record + "'\n");
            std::filesystem::permissions(world.stubs.file("bin/" + std::string(name)),
                                         std::filesystem::perms::owner_all);
        }
    }

    // Each start of the stub: its directory and arguments.
    std::vector<std::vector<std::string>> starts(const std::string& name) const
    {
        if (!std::filesystem::exists(world.stubs.file("records/" + name))) return {};
        return stubStarts(world.stubs.read("records/" + name));
    }

    sim::ProgramOptions options() const
    {
        sim::ProgramOptions o = world.options();
        o.environment["EDITOR"] = "myeditor --wait";
        o.environment.erase("VISUAL");
        return o;
    }

    // The main window's boxes once it is shown and `holds` (when given)
    // holds of them.
    static ScreenBoxes mainWindowBoxes(DesktopRun& run, const std::string& file,
                                       const std::function<bool(const ScreenBoxes&)>& holds)
    {
        return run.waitForBoxes(file, [&holds](const ScreenBoxes& b) {
            const ScreenBox* main = b.window("Quillmere");
            return main && main->xid != 0 && (!holds || holds(b));
        });
    }

    // A double click on the changed file's row starts the viewer once, in
    // the repository, on the file.
    void doubleClickOpensTheViewer(XServer& x, DesktopRun& run, const std::string& file)
    {
        const ScreenBoxes boxes =
            mainWindowBoxes(run, file, [](const ScreenBoxes& b) { return b.row("plan.txt") != nullptr; });
        const ScreenBox* row = boxes.row("plan.txt");
        ASSERT_NE(row, nullptr) << scratch.read("boxes");
        ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(row->centreX()), std::to_string(row->centreY()), "click",
                               "--repeat", "2", "--delay", "80", "1"}));
        const std::string repository = world.git.repoPath();
        EXPECT_TRUE(waitUntil([&] { return starts("xdg-open").size() == 1; }, desktopwaits::StepMs));
        EXPECT_EQ(starts("xdg-open"),
                  (std::vector<std::vector<std::string>>{{repository, repository + "/" + Name}}));
    }

    ProgramWorld world;
    TemporaryDirectory scratch;
};

TEST_F(ExternalPrograms, OnTheDesktopTheViewerEditorAndShellWindowStartInTheRepository)
{
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    const std::string file = scratch.file("boxes");
    DesktopRun run(x, options(), "wait \"plan.txt\"\nboxes \"" + file + "\"\n");
    const auto boxesWhen = [&](const std::function<bool(const ScreenBoxes&)>& holds) {
        return mainWindowBoxes(run, file, holds);
    };
    const auto click = [&](const ScreenBox* box) { return clickShown(x, box); };

    ASSERT_NO_FATAL_FAILURE(doubleClickOpensTheViewer(x, run, file));
    const std::string repository = world.git.repoPath();
    ScreenBoxes boxes;

    // Repository > item, through the desktop's menu bar.
    const auto choose = [&](const std::string& item) {
        boxes = boxesWhen([](const ScreenBoxes& b) { return b.widget("Repository") != nullptr; });
        if (!click(boxes.widget("Repository"))) return false;
        boxes = boxesWhen([&item](const ScreenBoxes& b) { return b.widget(item) != nullptr; });
        return click(boxes.widget(item));
    };
    ASSERT_TRUE(choose("Open in Editor"));
    EXPECT_TRUE(waitUntil([&] { return starts("x-terminal-emulator").size() == 1; }, desktopwaits::StepMs));
    ASSERT_TRUE(choose("Open in Shell"));
    EXPECT_TRUE(waitUntil([&] { return starts("x-terminal-emulator").size() == 2; }, desktopwaits::StepMs));
    EXPECT_EQ(starts("x-terminal-emulator"),
              (std::vector<std::vector<std::string>>{{repository, "-e", "myeditor", "--wait"}, {repository}}));

    boxes = boxesWhen(nullptr);
    ASSERT_NE(boxes.window("Quillmere"), nullptr);
    ASSERT_TRUE(x.sendCloseRequest(boxes.window("Quillmere")->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
    EXPECT_FALSE(holds(result.standardOutput, "|error|")) << result.standardOutput;
}

// The first click shows the file's diff; a git slower than the double-click
// interval keeps the program busy until after the second press has come.
// The presses still make a double click, as the person made one.
TEST_F(ExternalPrograms, ADoubleClickWhileTheProgramWorksThroughTheFirstClickOpensTheViewer)
{
    world.stubs.write("bin/git", "#!/bin/sh\ncase \"$*\" in *diff*plan.txt*) sleep 0.7;; esac\nexec " + xtest::onPath("git") + " \"$@\"\n");
    std::filesystem::permissions(world.stubs.file("bin/git"), std::filesystem::perms::owner_all);
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    const std::string file = scratch.file("boxes");
    DesktopRun run(x, options(), "wait \"plan.txt\"\nboxes \"" + file + "\"\n");
    ASSERT_NO_FATAL_FAILURE(doubleClickOpensTheViewer(x, run, file));

    const ScreenBoxes shown = mainWindowBoxes(run, file, nullptr);
    ASSERT_TRUE(x.sendCloseRequest(shown.window("Quillmere")->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
}

TEST_F(ExternalPrograms, WithoutADisplayTheOutputLogSaysWhy)
{
    sim::Script script = sim::parseScript("wait \"plan.txt\"\ndoubleclick \"Changes\" \"plan.txt\"\n");
    script.act("edit", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::OpenInEditor); })
        .act("shell", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::OpenInShell); })
        .act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = sim::runProgram(options(), std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    for (const std::string& line : std::vector<std::string>{
             "|error| multiview failed returncode 20\n",
             "|error| multiview: no display to show ./" + Name + "\n",
             "|error| sys:Applications/Vessmark/Vessmark failed returncode 20\n",
             "|error| Vessmark: no display to edit on\n",
             "|error| cli failed returncode 20\n",
             "|error| cli: no display to open a shell window on\n",
         }) {
        EXPECT_TRUE(holds(run.standardOutput, line)) << line << run.standardOutput;
    }
    EXPECT_TRUE(starts("xdg-open").empty());
    EXPECT_TRUE(starts("x-terminal-emulator").empty());
}

}  // namespace
