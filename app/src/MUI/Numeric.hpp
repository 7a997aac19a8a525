/*
 * Gives typed access to a numeric object. Getters ask the object on each call and the wrapper
 * caches nothing, so they also see changes made by the user. Setters return Numeric&, so a chain
 * begun on a derived wrapper such as Slider goes on with Numeric's methods only.
 */
#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// Numeric.mui: a value within Min ... Max.
class Numeric : public Area {
public:
    static constexpr const char* className = MUIC_Numeric;

    using Area::Area;

    bool getCheckAllSizes() const { return get<bool>(MUIA_Numeric_CheckAllSizes); }
    bool getReverse() const { return get<bool>(MUIA_Numeric_Reverse); }
    bool getRevLeftRight() const { return get<bool>(MUIA_Numeric_RevLeftRight); }
    bool getRevUpDown() const { return get<bool>(MUIA_Numeric_RevUpDown); }
    // The range and value attributes are read as signed, so limits below zero come back intact.
    LONG getDefault() const { return get<LONG>(MUIA_Numeric_Default); }
    LONG getMax() const { return get<LONG>(MUIA_Numeric_Max); }
    LONG getMin() const { return get<LONG>(MUIA_Numeric_Min); }
    LONG getValue() const { return get<LONG>(MUIA_Numeric_Value); }
    std::string getFormat() const { return get<std::string>(MUIA_Numeric_Format); }

    Numeric& setCheckAllSizes(bool value);
    Numeric& setReverse(bool value);
    Numeric& setRevLeftRight(bool value);
    Numeric& setRevUpDown(bool value);
    Numeric& setDefault(LONG value);
    Numeric& setMax(LONG value);
    Numeric& setMin(LONG value);
    Numeric& setValue(LONG value);
    // Kept by pointer: the text must outlive its use.
    Numeric& setFormat(const std::string& format);
    // Temporaries choose this overload and fail to compile, because their characters would be gone
    // after the statement. A string literal is refused too, as it would first become a temporary
    // std::string.
    Numeric& setFormat(std::string&&) = delete;

    Numeric& Decrease(LONG amount);
    Numeric& Increase(LONG amount);
    // The caller chooses the scale's ends; scale is the position between them that is turned into
    // a value.
    LONG ScaleToValue(LONG scaleMin, LONG scaleMax, LONG scale) const;
    Numeric& SetDefault();
    // The value as the format shows it.
    std::string Stringify(LONG value) const;
    LONG ValueToScale(LONG scaleMin, LONG scaleMax) const;
};

}  // namespace MUI
