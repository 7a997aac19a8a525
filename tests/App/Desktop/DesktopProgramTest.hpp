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
#include "support/ScreenClick.hpp"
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

    // A menu item chosen from the main window's menu bar with two clicks.
    // The bar lies in a window the window manager frames, where the screen
    // shows the frame: it is clicked where the boxes say.
    bool chooseMenu(const DesktopRun& run, const std::string& menu, const std::string& item) const
    {
        // The menu's title, not a window of the same name.
        const auto titleOf = [&menu](const ScreenBoxes& b) -> const ScreenBox* {
            for (const ScreenBox& box : b.all) {
                if (box.kind == "widget" && box.fields.at(0) == "GtkLabel" && box.text() == menu) return &box;
            }
            return nullptr;
        };
        ScreenBoxes boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return titleOf(b) != nullptr; });
        const ScreenBox* title = titleOf(boxes);
        if (!title || !x.click(title->centreX(), title->centreY())) return false;
        boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.widget(item); });
        // Under load a window manager busy with a window that just closed
        // now and then took the click, or the focus it gave back closed the
        // menu at once: a person clicks the title again.
        if (!boxes.widget(item)) {
            boxes = boxesWhen(run);
            title = titleOf(boxes);
            if (!title || !x.click(title->centreX(), title->centreY())) return false;
            boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return b.widget(item); });
        }
        return clickShown(x, boxes.widget(item));
    }

    XServer x;
    ProgramWorld world;
    TemporaryDirectory scratch;
};
