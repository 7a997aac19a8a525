#pragma once

#include "MUI/Area.hpp"
#include "MUI/RGBColor.hpp"

namespace MUI {

// Pendisplay.mui: shows a pen, given as an RGB colour or a pen description.
class Pendisplay : public Area {
public:
    static constexpr const char* className = MUIC_Pendisplay;

    using Area::Area;

    ULONG getPen() const { return get<ULONG>(MUIA_Pendisplay_Pen); }
    Object* getReference() const { return get<Object*>(MUIA_Pendisplay_Reference); }
    APTR getSpec() const { return get<APTR>(MUIA_Pendisplay_Spec); }
    // The top byte of each component; all 0 when the display holds no colour.
    RGBColor getRGBcolor() const;

    Pendisplay& setReference(Object* reference);
    Pendisplay& setSpec(APTR spec);
    // Each byte widened to 32 bits; the class copies the record.
    Pendisplay& setRGBcolor(const RGBColor& color);

    Pendisplay& SetColormap(LONG entry);
    Pendisplay& SetMUIPen(LONG pen);
    Pendisplay& SetRGB(UBYTE red, UBYTE green, UBYTE blue);
};

}  // namespace MUI
