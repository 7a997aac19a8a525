/*
 * Keeps one process-wide list of window pointers, ordered by activation. Activating moves a window
 * to the end, closing drops it, and the lookup walks back from the end to the application's latest
 * window that is still open.
 */
#include "mui/WindowActivation.h"

#include <algorithm>
#include <vector>

#include <libraries/mui.h>

#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// The open windows, the one active last at the end.
std::vector<Object *> &order()
{
    static std::vector<Object *> windows;
    return windows;
}

}  // namespace

void windowActivated(Object *win)
{
    // Taking the window out first keeps each pointer in the list at most once.
    windowGone(win);
    order().push_back(win);
}

void windowGone(Object *win)
{
    std::vector<Object *> &windows = order();
    windows.erase(std::remove(windows.begin(), windows.end(), win), windows.end());
}

Object *activeWindow(Object *app)
{
    const std::vector<Object *> &windows = order();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // The disposal test comes first, so that no attribute is read from a dead object.
        if (!isDisposed(*it) && applicationOf(*it) == app && readAttr(*it, MUIA_Window_Open) == 1) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace sim::detail
