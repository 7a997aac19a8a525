/*
 * Reads a rectangle's bar settings; the wrapper has no setters for them, and RectangleBuilder sets
 * them at creation.
 */
#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// Rectangle.mui: spaces, fillers and bars.
class Rectangle : public Area {
public:
    static constexpr const char* className = MUIC_Rectangle;

    using Area::Area;

    // An empty result covers both a missing title and an empty one.
    std::string getBarTitle() const { return get<std::string>(MUIA_Rectangle_BarTitle); }
    bool getHBar() const { return get<bool>(MUIA_Rectangle_HBar); }
    bool getVBar() const { return get<bool>(MUIA_Rectangle_VBar); }
};

}  // namespace MUI
