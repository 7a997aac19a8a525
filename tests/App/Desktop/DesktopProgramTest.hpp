#pragma once

// What the desktop tests of the whole program share: an X server of the
// test's own, a repository whose beds.txt is changed, and the run's boxes
// file read as the program writes it.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenBoxes.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/XServer.hpp"

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.running()) << x.failure();
        world.git.init();
        world.git.commitFiles({{"beds.txt", "west bed: lettuce\n"}}, "first");
        world.git.write("beds.txt", "west bed: spinach\n");
        world.useRepository();
    }

    std::string boxesFile() const { return scratch.file("boxes"); }
    std::string boxesText() const
    {
        std::ifstream in(boxesFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Boxes once the main window is listed and the condition holds; empty
    // when the run ended first.
    ScreenBoxes boxesWhen(const DesktopRun& run, const std::function<bool(const ScreenBoxes&)>& holds = nullptr) const
    {
        return run.waitForBoxes(boxesFile(), [&holds](const ScreenBoxes& b) {
            const ScreenBox* main = b.window(MainTitle);
            return main && main->xid != 0 && (!holds || holds(b));
        });
    }

    XServer x;
    ProgramWorld world;
    TemporaryDirectory scratch;
};
