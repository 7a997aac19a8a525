/*
 * Gives typed access to the attributes that visible objects share. The getters ask the MUI object
 * each time and cache nothing, so a value is as current as the object itself. The setters return
 * Area&, so a chain that starts on a derived wrapper goes on with Area's methods only.
 */
#pragma once

#include <string>

#include "MUI/Notify.hpp"

namespace MUI {

// Area.mui: what every visible object has.
class Area : public Notify {
public:
    // AreaBuilder hands this name to its base as the class to create; a derived wrapper hides it
    // with its own.
    static constexpr const char* className = MUIC_Area;

    using Notify::Notify;

    // Edges, sizes and the window are only meaningful while the object is shown, because MUI lays
    // it out when its window opens.
    LONG getBottomEdge() const { return get<LONG>(MUIA_BottomEdge); }
    LONG getLeftEdge() const { return get<LONG>(MUIA_LeftEdge); }
    LONG getRightEdge() const { return get<LONG>(MUIA_RightEdge); }
    LONG getTopEdge() const { return get<LONG>(MUIA_TopEdge); }
    LONG getWidth() const { return get<LONG>(MUIA_Width); }
    LONG getHeight() const { return get<LONG>(MUIA_Height); }
    LONG getInnerBottom() const { return get<LONG>(MUIA_InnerBottom); }
    LONG getInnerLeft() const { return get<LONG>(MUIA_InnerLeft); }
    LONG getInnerRight() const { return get<LONG>(MUIA_InnerRight); }
    LONG getInnerTop() const { return get<LONG>(MUIA_InnerTop); }
    LONG getCycleChain() const { return get<LONG>(MUIA_CycleChain); }
    LONG getHorizDisappear() const { return get<LONG>(MUIA_HorizDisappear); }
    LONG getVertDisappear() const { return get<LONG>(MUIA_VertDisappear); }
    LONG getTimer() const { return get<LONG>(MUIA_Timer); }
    // Weights are 16-bit: the low half, sign-extended.
    LONG getHorizWeight() const { return static_cast<WORD>(get<LONG>(MUIA_HorizWeight) & 0xffff); }
    // The mask drops the upper half and the cast restores the sign: 0x00010064 gives 100, and a
    // low half of 0xffff gives -1.
    LONG getVertWeight() const { return static_cast<WORD>(get<LONG>(MUIA_VertWeight) & 0xffff); }
    bool getDisabled() const { return get<bool>(MUIA_Disabled); }
    bool getDoubleBuffer() const { return get<bool>(MUIA_DoubleBuffer); }
    bool getDoubleClick() const { return get<bool>(MUIA_DoubleClick); }
    bool getDraggable() const { return get<bool>(MUIA_Draggable); }
    bool getDropable() const { return get<bool>(MUIA_Dropable); }
    bool getFloating() const { return get<bool>(MUIA_Floating); }
    bool getFrameDynamic() const { return get<bool>(MUIA_FrameDynamic); }
    bool getFrameVisible() const { return get<bool>(MUIA_FrameVisible); }
    bool getPressed() const { return get<bool>(MUIA_Pressed); }
    bool getSelected() const { return get<bool>(MUIA_Selected); }
    bool getShowMe() const { return get<bool>(MUIA_ShowMe); }
    char getControlChar() const { return get<char>(MUIA_ControlChar); }
    // The object getters return bare pointers without a wrapper and pass on no ownership.
    Object* getContextMenu() const { return get<Object*>(MUIA_ContextMenu); }
    Object* getContextMenuTrigger() const { return get<Object*>(MUIA_ContextMenuTrigger); }
    // This is the MUI window object, while getWindow below gives the Intuition window behind it,
    // which exists only while the window is open.
    Object* getWindowObject() const { return get<Object*>(MUIA_WindowObject); }
    APTR getFont() const { return get<APTR>(MUIA_Font); }
    APTR getWindow() const { return get<APTR>(MUIA_Window); }
    // Text attributes come back as std::string, so the caller does not hold MUI's pointer.
    std::string getFrameTitle() const { return get<std::string>(MUIA_FrameTitle); }
    std::string getShortHelp() const { return get<std::string>(MUIA_ShortHelp); }
    ULONG getTextColor() const { return get<ULONG>(MUIA_TextColor); }

    // Takes a number, such as one of MUI's predefined backgrounds; a text argument selects the
    // overload below.
    Area& setBackground(LONG background);
    // A text background spec, kept alive by the StringStorageCollector.
    Area& setBackground(const std::string& spec);
    Area& setCycleChain(LONG value);
    Area& setFont(LONG font);
    // A negative weight is ignored.
    Area& setWeight(LONG weight);
    // Negative values are ignored here and in setVertWeight too, as in setWeight.
    Area& setHorizWeight(LONG weight);
    Area& setVertWeight(LONG weight);
    Area& setDisabled(bool value);
    Area& setFillArea(bool value);
    Area& setFloating(bool value);
    Area& setSelected(bool value);
    Area& setShowMe(bool value);
    // Kept alive by the StringStorageCollector.
    Area& setShortHelp(const std::string& help);

    // Enable and Disable are shorthands over the one MUIA_Disabled attribute, so the last call
    // wins; they do not count or nest.
    Area& Enable() { return setDisabled(false); }
    Area& Disable() { return setDisabled(true); }

    // Cleanup, Hide and Show send the MUI methods of the same names directly; to change visibility
    // from application code, use setShowMe, which lets MUI do the layout.
    Area& Cleanup();
    Area& Hide();
    Area& Show();
    // Relayout and redraw after the contents changed.
    Area& Update();
    // The method 0x8042ee70: four numbers, an object, a number, a text (NULL
    // when empty) and a flag.
    IPTR BoxMethod(LONG a, LONG b, LONG c, LONG d, const Root& object, LONG e, const std::string& text,
                   bool flag) const;
};

}  // namespace MUI
