#include <gtest/gtest.h>

#include <standin/renderer.h>

#include "support/TemporaryDirectory.hpp"
#include "support/XServer.hpp"

namespace {

// Each server picks a display of its own, takes screenshots of its screen's
// size, and is gone once stopped.
TEST(XServer, StartsOnAFreeDisplayAndStops)
{
    XServer first(800, 600);
    ASSERT_TRUE(first.running()) << first.failure();
    XServer second;
    ASSERT_TRUE(second.running()) << second.failure();
    EXPECT_NE(first.display(), second.display());

    TemporaryDirectory dir;
    ASSERT_TRUE(first.screenshot(dir.file("screen.png")));
    const sim::Picture screen = sim::readPicture(dir.file("screen.png"));
    EXPECT_EQ(screen.width, 800);
    EXPECT_EQ(screen.height, 600);
    EXPECT_EQ(first.clipboardText(200), "");  // nobody owns the clipboard

    first.stop();
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(first.screenshot(dir.file("gone.png")));
}

}  // namespace
