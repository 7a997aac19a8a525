/*
 * Collects the creation tags of a numeric object on top of the area tags. The template can be
 * extended, as SliderBuilderTemplate does, while NumericBuilder closes it for direct use.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Numeric.hpp"

namespace MUI {

// T is the concrete builder, returned by each tag method so that a chain keeps its full type; U is
// the wrapper class handed on to AreaBuilderTemplate.
template <typename T, typename U>
class NumericBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    T& tagMin(LONG value) { return this->addLONG(MUIA_Numeric_Min, value); }
    T& tagMax(LONG value) { return this->addLONG(MUIA_Numeric_Max, value); }
    T& tagValue(LONG value) { return this->addLONG(MUIA_Numeric_Value, value); }
    T& tagDefault(LONG value) { return this->addLONG(MUIA_Numeric_Default, value); }
    // Kept alive by the StringStorageCollector.
    T& tagFormat(const std::string& format) { return this->addCollectorText(MUIA_Numeric_Format, format); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class NumericBuilder : public NumericBuilderTemplate<NumericBuilder, Numeric> {
public:
    NumericBuilder() : NumericBuilderTemplate(Numeric::className) {}
};

}  // namespace MUI
