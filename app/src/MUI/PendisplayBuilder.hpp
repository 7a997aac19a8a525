/*
 * Adds a colour to the area tags, either from the caller's record or from an RGBColor widened into
 * a record inside the builder. The tag carries the record's address, so that record must stay
 * valid until object() creates the display.
 */
#pragma once

#include <libraries/mui.h>

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Pendisplay.hpp"

namespace MUI {

template <typename T, typename U>
class PendisplayBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // The caller's record; the class copies it at creation.
    T& tagRGBcolor(const struct MUI_RGBcolor* record) { return this->addPointer(MUIA_Pendisplay_RGBcolor, record); }
    // The builder keeps the record until object().
    T& tagRGBcolor(const RGBColor& color)
    {
        // The tag points into this builder, so the builder must stay in place until object().
        record = {RGBColor::toMuiComponent(color.red), RGBColor::toMuiComponent(color.green),
                  RGBColor::toMuiComponent(color.blue)};
        return tagRGBcolor(&record);
    }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;

private:
    // There is one record per builder: a second RGBColor overwrites the first.
    struct MUI_RGBcolor record {};
};

class PendisplayBuilder : public PendisplayBuilderTemplate<PendisplayBuilder, Pendisplay> {
public:
    PendisplayBuilder() : PendisplayBuilderTemplate(Pendisplay::className) {}
};

}  // namespace MUI
