#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <standin/inspector.h>
#include <standin/renderer.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenBoxes.hpp"
#include "support/TemporaryDirectory.hpp"

// The main window's extra room goes to the diff and the output log; the
// tool bar and the status bar keep their height at any window size, read
// from the boxes of headless runs at three sizes.
namespace {

struct Size {
    LONG width, height;
};

sim::Result resizeMain(Object* app, Size size)
{
    return sim::Renderer().resize(sim::Inspector().window(app, WindowIds::Main.id), size.width, size.height);
}

class MainWindowLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.git.init();
        world.git.commitFiles({{"beds.txt", "west bed: lettuce\n"}}, "first");
        world.git.write("beds.txt", "west bed: spinach\n");
        world.useRepository();
    }

    // Resizes the main window to each size and writes its boxes (and its
    // picture) to files named after the step.
    sim::Script atSizes(const std::vector<Size>& sizes, const std::string& prefix) const
    {
        sim::Script script = sim::parseScript("wait \"beds.txt\"\n");
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Size size = sizes[i];
            script.act("resize", [size](Object* app) { return resizeMain(app, size); });
            const std::string name = prefix + std::to_string(i);
            script.append(sim::parseScript("boxes \"" + scratch.file(name) + "\"\npicture \"" +
                                           scratch.file(name + ".png") + "\"\n"));
        }
        return script;
    }

    ScreenBoxes boxes(const std::string& name) const { return ScreenBoxes::read(scratch.file(name)); }

    void expectCleanRun(const sim::ProgramResult& run) const
    {
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
        EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    }

    ProgramWorld world;
    TemporaryDirectory scratch;
};

// The parts a person tells apart: the tool bar, the diff pages with the
// output log below them, and the status bar (copies: the boxes they come
// from go).
struct Parts {
    std::optional<ScreenBox> window, toolBar, outputLog, statusBar;
    // From below the tool bar to the bottom of the output log's panel.
    int diffAndLog = 0;
};

std::optional<ScreenBox> copyOf(const ScreenBox* box)
{
    return box ? std::optional<ScreenBox>(*box) : std::nullopt;
}

Parts partsOf(const ScreenBoxes& b)
{
    Parts p;
    p.window = copyOf(b.window("Quillmere"));
    p.toolBar = copyOf(b.objectWithUserData(WindowIds::TopNavBar.id));
    p.outputLog = copyOf(b.objectWithUserData(WindowIds::BottomPanel.id));
    p.statusBar = copyOf(b.objectWithUserData(WindowIds::StatusBar.id));
    if (p.toolBar && p.outputLog) {
        p.diffAndLog = p.outputLog->y + p.outputLog->height - (p.toolBar->y + p.toolBar->height);
    }
    return p;
}

TEST_F(MainWindowLayout, DiffAndLogTakeTheRoomWhileTheBarsKeepTheirHeight)
{
    const std::vector<Size> sizes = {{1600, 700}, {1600, 1000}, {1600, 1400}, {1024, 700}};
    expectCleanRun(world.run(atSizes(sizes, "size")));

    std::vector<Parts> parts;
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        parts.push_back(partsOf(boxes("size" + std::to_string(i))));
        const Parts& p = parts.back();
        ASSERT_TRUE(p.window && p.toolBar && p.outputLog && p.statusBar);
        EXPECT_EQ(p.window->width, sizes[i].width);
        // The bars stay about a line high; the diff and the log take the rest.
        EXPECT_LT(p.statusBar->height, 40);
        EXPECT_LT(p.toolBar->height, 80);
        EXPECT_GE(p.diffAndLog * 10, sizes[i].height * 6) << p.diffAndLog << " of " << sizes[i].height;
    }
    for (const Parts& p : parts) {
        EXPECT_EQ(p.statusBar->height, parts[0].statusBar->height);
        EXPECT_EQ(p.toolBar->height, parts[0].toolBar->height);
    }
    // Every pixel of height the window gains goes to the diff and the log.
    EXPECT_EQ(parts[2].diffAndLog - parts[1].diffAndLog, 400);
}

// Hiding the status bar gives its room to the diff and the log; the tool
// bar keeps its height.
TEST_F(MainWindowLayout, HiddenStatusBarGivesItsRoomToTheDiff)
{
    sim::Script script = atSizes({{1600, 1000}}, "shown");
    script.append(sim::parseScript("menu \"View\" \"Status Bar\"\nboxes \"" + scratch.file("hidden") + "\"\npicture \"" +
                                   scratch.file("hidden.png") + "\"\n"));
    expectCleanRun(world.run(std::move(script)));

    const Parts shown = partsOf(boxes("shown0"));
    const Parts hidden = partsOf(boxes("hidden"));
    ASSERT_TRUE(shown.statusBar && shown.toolBar && hidden.toolBar);
    EXPECT_FALSE(hidden.statusBar);
    EXPECT_EQ(hidden.toolBar->height, shown.toolBar->height);
    EXPECT_GE(hidden.diffAndLog, shown.diffAndLog + shown.statusBar->height);
}

}  // namespace
