#pragma once

#include "MUI/List.hpp"

namespace MUI {

// Keeps a list quiet for a bulk change when asked to, and makes it loud
// again however the change ends, so that it redraws once.
class ListQuietScope {
public:
    ListQuietScope(List& list, bool quiet) : list(list), quiet(quiet)
    {
        if (quiet) {
            list.setQuiet(true);
        }
    }
    ~ListQuietScope()
    {
        if (quiet) {
            list.setQuiet(false);
        }
    }
    ListQuietScope(const ListQuietScope&) = delete;
    ListQuietScope& operator=(const ListQuietScope&) = delete;

private:
    List& list;
    bool quiet;
};

}  // namespace MUI
