#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// Image.mui: a built-in image or a picture file ("5:" followed by its path).
class Image : public Area {
public:
    static constexpr const char* className = MUIC_Image;

    using Area::Area;

    Image& setFontMatch(bool value);
    Image& setFontMatchHeight(bool value);
    Image& setFontMatchWidth(bool value);
    Image& setFreeHoriz(bool value);
    Image& setFreeVert(bool value);
    // Kept by pointer: the text must outlive the object.
    Image& setFontMatchString(const std::string& text);
    Image& setFontMatchString(std::string&&) = delete;
    // Kept by pointer: the spec must outlive the object.
    Image& setSpec(const std::string& spec);
    Image& setSpec(std::string&&) = delete;
    Image& setSpec(LONG builtin);
    Image& setState(LONG state);
};

}  // namespace MUI
