#pragma once

// Lays out and draws the toolkit's windows into pictures, for tests,
// scripted runs and the desktop renderer. Everything runs on the GUI task,
// as the toolkit does; a picture is redrawn lazily after invalidation, and
// only what changed is drawn again.

#include <cstdint>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/driver.h>
#include <standin/inspector.h>

namespace sim {

// An object's minimum, default and maximum size, frame included.
struct SizeLimits {
    LONG minWidth = 0, minHeight = 0;
    LONG defWidth = 0, defHeight = 0;
    LONG maxWidth = 0, maxHeight = 0;
};

// Pixels as 0xAARRGGBB words, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a PNG file (golden pictures); empty when it cannot be read.
Picture readPicture(const std::string &path);

class Renderer {
public:
    // The window's inner size after its layout ({0, 0, 0, 0} when closed).
    Box windowBox(Object *window) const;
    // Resizes an open window; it is never made smaller than its minimum
    // nor larger than its maximum.
    Result resize(Object *window, LONG width, LONG height) const;
    SizeLimits limits(Object *obj) const;
    // Drags a Balance object by delta pixels (right or down is positive).
    Result dragBalance(Object *balance, LONG delta) const;

    // Brings the window's picture up to date (lays out and draws what
    // changed since the last call).
    void redraw(Object *window) const;
    // The window's current picture; a headless picture shows the
    // application's menu strip as a bar above the window's contents.
    Picture picture(Object *window) const;
    // Writes the picture as PNG; false when the window is closed or the
    // file cannot be written.
    bool savePicture(Object *window, const std::string &path) const;
    // Writes the picture of every open window of the application (the
    // scripted runs' `picture <file>` step): the first to the path given,
    // each further one beside it with "-2", "-3" ... before the extension.
    // Gives the paths written.
    std::vector<std::string> savePictures(Object *app, const std::string &path) const;
    // The height of the menu bar above the window's contents in its
    // picture (0 when the application has no menu).
    LONG menuBarHeight(Object *window) const;
};

}  // namespace sim
