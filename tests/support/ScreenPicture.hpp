#pragma once

// The screen (or one window) as a picture, read from the test's X server
// without a file between: for tests that look at the screen until it shows
// what they wait for.
//
//   EXPECT_TRUE(waitUntil([&] { return screenPicture(x).at(1, 1) == grey; }));

#include <standin/renderer.h>

#include "XServer.hpp"

// Empty when it could not be read.
inline sim::Picture screenPicture(const XServer& x, unsigned long window = 0)
{
    sim::Picture picture;
    if (!x.pixels(picture.pixels, picture.width, picture.height, window)) return sim::Picture{};
    return picture;
}
