// The test API's layout side of the windows: boxes, sizes and balances.
// The pictures themselves are drawn by the render module (Pictures.cpp,
// reached through RenderModule.cpp).

#include <standin/renderer.h>

#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/inspector.h>

#include "mui/Toolkit.h"
#include "render/Layout.h"

namespace sim {

using namespace detail;

// The box starts at 0, 0 whatever the window's place on a screen. A window for which windowSize
// reports failure gets a default Box.
Box Renderer::windowBox(Object *window) const
{
    LONG w = 0;
    LONG h = 0;
    if (!windowSize(window, w, h)) {
        return Box {};
    }
    return Box {0, 0, w, h};
}

Result Renderer::resize(Object *window, LONG width, LONG height) const
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return Result::refused("the window is not open");
    }
    resizeWindow(window, width, height);
    return Result::done();
}

SizeLimits Renderer::limits(Object *obj) const
{
    if (!areaData(obj)) {
        return SizeLimits {};
    }
    const Sizes s = sizesOf(obj);
    return SizeLimits {s.minW, s.minH, s.defW, s.defH, s.maxW, s.maxH};
}

Result Renderer::dragBalance(Object *balance, LONG delta) const
{
    if (!isA(balance, MUIC_Balance)) {
        return Result::refused("the object is not a Balance");
    }
    Inspector inspector;
    // An empty reason means that the Balance can be reached; any other text becomes the refusal as
    // it stands.
    const std::string why = inspector.unreachableReason(balance);
    if (!why.empty()) {
        return Result::refused(why);
    }
    // The detail:: prefix is needed: a bare dragBalance would find this member first and never
    // reach the layout function.
    if (!detail::dragBalance(balance, delta)) {
        return Result::refused("the Balance has no neighbours to move");
    }
    return Result::done();
}

std::vector<std::string> Renderer::savePictures(Object *app, const std::string &path) const
{
    std::vector<std::string> written;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The last dot starts an extension only after the last slash. For "a.b/shot" the dot belongs
    // to the folder, so the stem is the whole path and later pictures end in ".png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : ".png";
    for (Object *win : Inspector {}.windows(app)) {
        if (!windowOpen(win)) {
            continue;
        }
        // The number counts pictures saved, not windows: with "out/w.png" the first goes to that
        // path and the second to "out/w-2.png". A closed window or a failed save uses up no
        // number.
        const std::string file =
            written.empty() ? path : stem + "-" + std::to_string(written.size() + 1) + extension;
        if (savePicture(win, file)) {
            written.push_back(file);
        }
    }
    return written;
}

Box Inspector::box(Object *obj) const
{
    if (isA(obj, MUIC_Window)) {
        return Renderer {}.windowBox(obj);
    }
    const AreaData *d = areaData(obj);
    if (!d) {
        return Box {};
    }
    // Has to run before the fields of d are read, because the box is copied straight from them.
    ensureLayout(obj);
    return Box {d->left, d->top, d->width, d->height};
}

}  // namespace sim
