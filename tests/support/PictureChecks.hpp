#pragma once

// What a picture of the program's windows (a headless run's `picture`, or
// the test's X server's screen) shows inside a box of its `boxes` file:
// a picture file's pixels, a frame's, a text's ink.
//
//   EXPECT_TRUE(showsWhole(picture, *boxes.object("..."), imageFile("common/gear.12x12.png")));

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <standin/renderer.h>

#include "ScreenBoxes.hpp"
#include "SourcePath.hpp"

// The drawer of the program's pictures in the source tree (data/images),
// copied beside a test's program so that its windows show them.
inline std::filesystem::path imagesDrawer()
{
    return sourceFile(__FILE__).parent_path().parent_path().parent_path() / "data" / "images";
}

inline std::string imageFile(const std::string& name)
{
    return (imagesDrawer() / name).string();
}

// The window's background grey, as the toolkit draws it.
inline bool windowGrey(uint32_t px)
{
    const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
    return std::abs(r - 217) <= 3 && std::abs(g - 217) <= 3 && std::abs(b - 217) <= 3;
}

inline bool darkPixel(uint32_t px)
{
    return ((px >> 16) & 0xff) < 100 && ((px >> 8) & 0xff) < 100 && (px & 0xff) < 100;
}

inline int darkPixels(const sim::Picture& pic, int left, int top, int width, int height)
{
    int n = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) n += darkPixel(pic.at(x, y));
    }
    return n;
}

// Whether a text cut to its box keeps its end in view: its last letters
// (ink up to the box's right) and an ellipsis at its start (little ink),
// where a text cut at its end shows its first letters and an ellipsis.
inline bool showsItsEnd(const sim::Picture& pic, const ScreenBox& b)
{
    const int start = darkPixels(pic, b.x, b.y, 14, b.height);
    const int end = darkPixels(pic, b.x + b.width - 40, b.y, 36, b.height);
    return end > 40 && end > 3 * start;
}

// The pixels of the box that are not the window's grey.
inline int drawnPixels(const sim::Picture& pic, const ScreenBox& b)
{
    int n = 0;
    for (int y = b.y; y < b.y + b.height; ++y) {
        for (int x = b.x; x < b.x + b.width; ++x) n += !windowGrey(pic.at(x, y));
    }
    return n;
}

// The pixels of the box's outer ring that are not the window's grey: a
// frame drawn around it.
inline int framePixels(const sim::Picture& pic, const ScreenBox& b)
{
    int n = 0;
    for (int x = b.x; x < b.x + b.width; ++x) {
        n += !windowGrey(pic.at(x, b.y)) + !windowGrey(pic.at(x, b.y + b.height - 1));
    }
    for (int y = b.y; y < b.y + b.height; ++y) {
        n += !windowGrey(pic.at(b.x, y)) + !windowGrey(pic.at(b.x + b.width - 1, y));
    }
    return n;
}

// Whether every opaque pixel of the picture file shows, at one place within
// the box, as the file has it.
inline bool showsWhole(const sim::Picture& pic, const ScreenBox& box, const std::string& file)
{
    const sim::Picture source = sim::readPicture(file);
    if (source.empty() || box.x < 0 || box.y < 0 || box.x + box.width > pic.width || box.y + box.height > pic.height)
        return false;
    for (int oy = box.y; oy + source.height <= box.y + box.height; ++oy) {
        for (int ox = box.x; ox + source.width <= box.x + box.width; ++ox) {
            bool all = true;
            for (int y = 0; y < source.height && all; ++y) {
                for (int x = 0; x < source.width && all; ++x) {
                    const uint32_t want = source.at(x, y);
                    all = (want >> 24) != 0xff || (pic.at(ox + x, oy + y) & 0xffffff) == (want & 0xffffff);
                }
            }
            if (all) return true;
        }
    }
    return false;
}

// The boxes of one window: its own line and the objects listed after it.
struct WindowBoxes {
    ScreenBox window;
    std::vector<ScreenBox> objects;

    const ScreenBox* object(const std::string& text) const
    {
        for (const ScreenBox& box : objects) {
            if (box.text() == text) return &box;
        }
        return nullptr;
    }
    // The nearest object of the class left of the box, on its row.
    const ScreenBox* leftOf(const ScreenBox& of, const std::string& className) const
    {
        const ScreenBox* found = nullptr;
        for (const ScreenBox& box : objects) {
            if (box.fields.at(0).rfind(className, 0) == 0 && box.x + box.width <= of.x && box.y < of.centreY() &&
                box.y + box.height > of.centreY() && (!found || box.x > found->x))
                found = &box;
        }
        return found;
    }
};

// The windows in the file's order, each with its objects.
inline std::vector<WindowBoxes> byWindow(const ScreenBoxes& boxes)
{
    std::vector<WindowBoxes> windows;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "window") {
            windows.push_back(WindowBoxes{box, {}});
        } else if (box.kind == "object" && !windows.empty()) {
            windows.back().objects.push_back(box);
        }
    }
    return windows;
}
