/*
 * Builds small stock MUI objects as thin wrappers over MUI_MakeObject, with the shared work in
 * three local helpers. Texts go through label, which takes the style as one flag word; check marks
 * and buttons go through chained; the centring functions go through centred, which itself calls
 * HSpace and VSpace. The std::string forms pass on c_str() and the Root forms the wrapped object,
 * so they end in the same calls as the pointer forms. No state is kept between calls.
 */
#include "MUI/MakeObject.hpp"

#include <libraries/mui.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "AOS/TagBuilderRoot.hpp"
#include "MUI/Core/MuiObject.hpp"

namespace MUI::MakeObject {

namespace {

Object* label(const char* text, ULONG flags)
{
    return MUI_MakeObject(MUIO_Label, text, flags);
}

Object* centred(Object* object, bool horizontal)
{
    // Two spaces are made because a MUI object can have only one parent, so a single one could not
    // stand on both sides. A space of 0 stretches, and the two share the free room, which keeps
    // the object in the middle.
    Object* before = horizontal ? HSpace(0) : VSpace(0);
    Object* after = horizontal ? HSpace(0) : VSpace(0);
    AOS::TagBuilderRoot tags;
    tags.addTag(MUIA_Group_Horiz, horizontal);
    tags.addTag(MUIA_Group_Spacing, LONG(0));
    // The order of the child tags is the order on screen, so the object must stay between the two
    // spaces.
    tags.addTag(MUIA_Group_Child, static_cast<const void*>(before), false, false);
    tags.addTag(MUIA_Group_Child, static_cast<const void*>(object), false, false);
    tags.addTag(MUIA_Group_Child, static_cast<const void*>(after), false, false);
    // From here on the group owns its three children and disposes of them with itself. The tag
    // list is needed only during creation, so the local builder may end here.
    return muiObject(MUIC_Group, tags.getTags());
}

// A check mark or button is worked by keys as by the mouse: it joins its
// window's cycle chain.
Object* chained(Object* object)
{
    // SetAttrs needs a real object; a null from MUI goes back to the caller unchanged.
    if (object != nullptr) {
        SetAttrs(object, MUIA_CycleChain, 1, TAG_DONE);
    }
    return object;
}

}  // namespace

Object* Checkmark()
{
    return chained(MUI_MakeObject(MUIO_Checkmark, nullptr));
}

Object* Checkmark(const char* label)
{
    return chained(MUI_MakeObject(MUIO_Checkmark, label));
}

Object* Checkmark(const std::string& label)
{
    return Checkmark(label.c_str());
}

Object* SimpleButton(const char* label)
{
    // An underscore in the label marks the button's key: "_Save" is also worked by the s key.
    return chained(MUI_MakeObject(MUIO_Button, label));
}

Object* SimpleButton(const std::string& label)
{
    return SimpleButton(label.c_str());
}

Object* PopButton(ULONG image)
{
    return chained(MUI_MakeObject(MUIO_PopButton, image));
}

Object* HSpace(LONG space)
{
    return MUI_MakeObject(MUIO_HSpace, space);
}

Object* VSpace(LONG space)
{
    return MUI_MakeObject(MUIO_VSpace, space);
}

Object* HBar(LONG space)
{
    return MUI_MakeObject(MUIO_HBar, space);
}

Object* VBar(LONG space)
{
    return MUI_MakeObject(MUIO_VBar, space);
}

Object* Label(const char* text)
{
    // Without 0x400 or 0x800 the text is right aligned, which suits a name to the left of its
    // gadget.
    return label(text, 0x0);
}

Object* Label(const std::string& text)
{
    return label(text.c_str(), 0x0);
}

Object* Label1(const char* text)
{
    // The frame bits draw no frame; they give the text the height of a framed gadget, so that both
    // stand on one line.
    return label(text, 0x100);
}

Object* Label1(const std::string& text)
{
    return label(text.c_str(), 0x100);
}

Object* Label2(const char* text)
{
    return label(text, 0x200);
}

Object* Label2(const std::string& text)
{
    return label(text.c_str(), 0x200);
}

Object* LLabel(const char* text)
{
    return label(text, 0x400);
}

Object* LLabel(const std::string& text)
{
    return label(text.c_str(), 0x400);
}

Object* LLabel1(const char* text)
{
    // 0x500 is left aligned 0x400 plus single frame 0x100.
    return label(text, 0x500);
}

Object* LLabel1(const std::string& text)
{
    return label(text.c_str(), 0x500);
}

Object* LLabel2(const char* text)
{
    return label(text, 0x600);
}

Object* LLabel2(const std::string& text)
{
    return label(text.c_str(), 0x600);
}

Object* CLabel(const char* text)
{
    return label(text, 0x800);
}

Object* CLabel(const std::string& text)
{
    return label(text.c_str(), 0x800);
}

Object* CLabel1(const char* text)
{
    return label(text, 0x900);
}

Object* CLabel1(const std::string& text)
{
    return label(text.c_str(), 0x900);
}

Object* CLabel2(const char* text)
{
    return label(text, 0xa00);
}

Object* CLabel2(const std::string& text)
{
    return label(text.c_str(), 0xa00);
}

Object* FreeLabel(const std::string& text)
{
    return label(text.c_str(), 0x1000);
}

Object* FreeLabel1(const std::string& text)
{
    return label(text.c_str(), 0x1100);
}

Object* FreeLabel2(const std::string& text)
{
    return label(text.c_str(), 0x1200);
}

Object* FreeLLabel(const std::string& text)
{
    return label(text.c_str(), 0x1400);
}

Object* FreeLLabel1(const std::string& text)
{
    return label(text.c_str(), 0x1500);
}

Object* FreeLLabel2(const std::string& text)
{
    return label(text.c_str(), 0x1600);
}

Object* FreeCLabel(const std::string& text)
{
    return label(text.c_str(), 0x1800);
}

Object* FreeCLabel1(const std::string& text)
{
    return label(text.c_str(), 0x1900);
}

Object* FreeCLabel2(const std::string& text)
{
    // 0x1a00 is free vertical 0x1000, centred 0x800 and double frame 0x200 together.
    return label(text.c_str(), 0x1a00);
}

Object* HVSpace()
{
    return MUI_NewObject(MUIC_Rectangle);
}

Object* HCenter(Object* object)
{
    return centred(object, true);
}

Object* HCenter(const Root& object)
{
    return centred(object.object(), true);
}

Object* VCenter(Object* object)
{
    return centred(object, false);
}

Object* VCenter(const Root& object)
{
    return centred(object.object(), false);
}

}  // namespace MUI::MakeObject
