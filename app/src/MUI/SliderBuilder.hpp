/*
 * Adds the orientation to the numeric and area tags; T passes up through the base templates, so
 * inherited tag methods also return the concrete slider builder.
 */
#pragma once

#include "MUI/NumericBuilder.hpp"
#include "MUI/Slider.hpp"

namespace MUI {

template <typename T, typename U>
class SliderBuilderTemplate : public NumericBuilderTemplate<T, U> {
public:
    T& tagHoriz(bool value) { return this->addBool(MUIA_Slider_Horiz, value); }

protected:
    using NumericBuilderTemplate<T, U>::NumericBuilderTemplate;
};

class SliderBuilder : public SliderBuilderTemplate<SliderBuilder, Slider> {
public:
    SliderBuilder() : SliderBuilderTemplate(Slider::className) {}
};

}  // namespace MUI
