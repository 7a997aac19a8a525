/*
 * Changes attributes of a visible object at run time and calls its drawing methods. The setters
 * pass the value to MUI and return the area, so that calls chain; texts first go through the
 * StringStorageCollector.
 */
#include "MUI/Area.hpp"

#include "MUI/StringStorageCollector.hpp"

namespace MUI {

Area& Area::setBackground(LONG background)
{
    set(MUIA_Background, background);
    return *this;
}

// MUI keeps the pointer it is given, so the spec is first stored for this object and attribute,
// and the stored copy is what MUI gets; the caller's string may go away afterwards.
Area& Area::setBackground(const std::string& spec)
{
    set(MUIA_Background, StringStorageCollector::instance().store(muiObject, MUIA_Background, spec));
    return *this;
}

Area& Area::setCycleChain(LONG value)
{
    set(MUIA_CycleChain, value);
    return *this;
}

Area& Area::setFont(LONG font)
{
    set(MUIA_Font, font);
    return *this;
}

Area& Area::setWeight(LONG weight)
{
    // Zero is passed on as a real weight; -1, for example, leaves the current weight untouched and
    // still returns the area.
    if (weight >= 0) {
        set(MUIA_Weight, weight);
    }
    return *this;
}

Area& Area::setHorizWeight(LONG weight)
{
    if (weight >= 0) {
        set(MUIA_HorizWeight, weight);
    }
    return *this;
}

Area& Area::setVertWeight(LONG weight)
{
    if (weight >= 0) {
        set(MUIA_VertWeight, weight);
    }
    return *this;
}

Area& Area::setDisabled(bool value)
{
    set(MUIA_Disabled, value);
    return *this;
}

Area& Area::setFillArea(bool value)
{
    set(MUIA_FillArea, value);
    return *this;
}

Area& Area::setFloating(bool value)
{
    set(MUIA_Floating, value);
    return *this;
}

Area& Area::setSelected(bool value)
{
    set(MUIA_Selected, value);
    return *this;
}

Area& Area::setShowMe(bool value)
{
    set(MUIA_ShowMe, value);
    return *this;
}

Area& Area::setShortHelp(const std::string& help)
{
    set(MUIA_ShortHelp, StringStorageCollector::instance().store(muiObject, MUIA_ShortHelp, help));
    return *this;
}

Area& Area::Cleanup()
{
    DoMethod(muiObject, MUIM_Cleanup);
    return *this;
}

Area& Area::Hide()
{
    DoMethod(muiObject, MUIM_Hide);
    return *this;
}

Area& Area::Show()
{
    DoMethod(muiObject, MUIM_Show);
    return *this;
}

Area& Area::Update()
{
    DoMethod(muiObject, MUIM_Update, 0);
    return *this;
}

// The text is passed as the caller's own characters, without a copy. The result is whatever the
// object's class returns for the method.
IPTR Area::BoxMethod(LONG a, LONG b, LONG c, LONG d, const Root& object, LONG e, const std::string& text,
                     bool flag) const
{
    return DoMethod(muiObject, 0x8042ee70UL, a, b, c, d, object.object(), e, text.empty() ? nullptr : text.c_str(),
                    flag);
}

}  // namespace MUI
