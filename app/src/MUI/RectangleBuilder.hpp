/*
 * Adds the bar title and the two bar flags to the area tags of a new rectangle. The tag methods
 * return the concrete builder T, so they chain in any order.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Rectangle.hpp"

namespace MUI {

template <typename T, typename U>
class RectangleBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // Kept by pointer: the title must outlive the object.
    T& tagBarTitle(const std::string& title) { return this->addCallerText(MUIA_Rectangle_BarTitle, title); }
    T& tagBarTitle(const char* title) { return this->addCallerText(MUIA_Rectangle_BarTitle, title); }
    // Refuses temporaries, whose characters would be gone before the object reads them; literals
    // take the const char* overload instead.
    T& tagBarTitle(std::string&&) = delete;
    T& tagHBar(bool value) { return this->addBool(MUIA_Rectangle_HBar, value); }
    T& tagVBar(bool value) { return this->addBool(MUIA_Rectangle_VBar, value); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class RectangleBuilder : public RectangleBuilderTemplate<RectangleBuilder, Rectangle> {
public:
    RectangleBuilder() : RectangleBuilderTemplate(Rectangle::className) {}
};

}  // namespace MUI
