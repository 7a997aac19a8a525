#include <gtest/gtest.h>

#include <standin/renderer.h>

#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/XServer.hpp"

namespace {

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.running()) << x.failure();
        world.git.init();
        world.git.commitFiles({{"beds.txt", "west bed: lettuce\n"}}, "first");
        world.git.write("beds.txt", "west bed: spinach\n");
        world.useRepository();
    }

    std::string boxesFile(const std::string& name = "boxes") const { return scratch.file(name); }

    XServer x;
    ProgramWorld world;
    TemporaryDirectory scratch;
};

TEST_F(Desktop, MainWindowAppears)
{
    DesktopRun run(x, world.options(), "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    const ScreenBoxes boxes = run.waitForBoxes(boxesFile());
    ASSERT_FALSE(boxes.empty());
    std::ifstream in(boxesFile());
    std::cout << in.rdbuf();
    ASSERT_TRUE(x.screenshot(scratch.file("screen.png")));
    x.screenshot("/tmp/i26x-screen.png");
    const sim::ProgramResult result = run.finish(3000);
    std::cout << result.standardError;
}

}  // namespace
