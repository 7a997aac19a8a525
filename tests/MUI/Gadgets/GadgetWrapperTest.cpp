/*
 * Checks that the gadget wrappers and their builders carry values to the MUI objects and back,
 * both through direct calls and through input simulated by the driver. Builders create the
 * objects, notifications link them, and the getters or raw attribute reads show the outcome. A
 * test either passes its top-level objects to the fixture's open, where the driver can act on
 * them, or gives them to an ObjectScope that disposes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Lists/WrapperFixture.h"
#include "MUI/Core/MuiObject.hpp"
#include "MUI/CycleBuilder.hpp"
#include "MUI/DtpicBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/PoppenBuilder.hpp"
#include "MUI/RadioBuilder.hpp"
#include "MUI/SliderBuilder.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextEditorBuilder.hpp"
#include "MUI/TitleBuilder.hpp"

namespace {

using GadgetWrappers = WrapperTest;

// As a trigger value this matches every change of the attribute, whatever the new value is.
const AOS::ValueObject everyTime(static_cast<LONG>(MUIV_EveryTime));
// The nullptr ends the entries for MUI, which keeps the pointer and makes no copy, so the array
// has to outlive the gadgets.
const char* const kModes[] = {"Unified", "Split", "Raw", nullptr};

// With three entries the valid indices are 0 to 2. Next goes from 2 round to 0 and Previous goes
// back to 2. The follower is never set directly, so its 2 can come only from the notification.
TEST_F(GadgetWrappers, CycleEntriesActiveAndLinks)
{
    MUI::Cycle cycle = MUI::CycleBuilder().tagEntries(kModes).tagActive(2).tagWeight(0).object();
    MUI::Cycle follower = MUI::CycleBuilder().tagEntries(kModes).object();
    MUI::ObjectScope a(cycle.object());
    MUI::ObjectScope b(follower.object());
    EXPECT_EQ(cycle.getActive(), 2);
    MUI::Notifier(cycle, MUIA_Cycle_Active, everyTime).to(follower).setActive(true);
    cycle.Next();  // wraps
    EXPECT_EQ(cycle.getActive(), 0);
    cycle.Previous();
    EXPECT_EQ(follower.getActive(), 2);
    cycle.setActive(LONG{9});  // out of range: ignored
    EXPECT_EQ(cycle.getActive(), 2);
}

TEST_F(GadgetWrappers, DriverChoicesReachTheProgram)
{
    MUI::Cycle cycle = MUI::CycleBuilder().tagEntries(kModes).object();
    MUI::Radio radio = MUI::RadioBuilder().tagEntries(kModes).tagCycleChain(1).object();
    MUI::Slider slider = MUI::SliderBuilder().tagMin(1).tagMax(10).tagValue(3).tagFormat("%ld px").object();
    open(cycle.object(), radio.object(), slider.object());
    // No entry has the index -5, so a notification that never fires cannot pass for a choice.
    LONG seen = -5;
    MUI::Notifier(radio, MUIA_Radio_Active, everyTime).to(MUI::Notify(radio)).WriteLong(&seen);
    ASSERT_TRUE(driver.chooseRadio(radio.object(), 1));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(radio.getActive(), 1);
    ASSERT_TRUE(driver.click(cycle.object()));
    EXPECT_EQ(cycle.getActive(), 1);
    // The slider's range is 1 to 10, so 50 is cut to 10. From there 10 - 4 + 1 gives 7, and
    // raising the minimum to 8 pulls the value up with it.
    ASSERT_TRUE(driver.setValue(slider.object(), 50));
    EXPECT_EQ(slider.getValue(), 10);
    EXPECT_EQ(slider.Stringify(slider.getValue()), "10 px");
    slider.Decrease(4).Increase(1);
    EXPECT_EQ(slider.getValue(), 7);
    slider.setMin(8);
    EXPECT_EQ(slider.getValue(), 8);
    // The value now sits at the minimum, so its place on the scale is 0. The other end, 100, maps
    // back to the maximum of 10.
    EXPECT_EQ(slider.ValueToScale(0, 100), static_cast<LONG>((8 - 8) * 100 / (10 - 8)));
    EXPECT_EQ(slider.ScaleToValue(0, 100, 100), 10);
}

// Of the three colour settings after the notification is installed, the repeated one must not
// fire, which leaves two changes. The count is read before SetMUIPen, so that call has no part in
// it.
TEST_F(GadgetWrappers, PenColourRoundTrip)
{
    MUI::Poppen pen = MUI::PoppenBuilder().tagRGBcolor(MUI::RGBColor(0x123456)).tagWindowTitle("Pen").object();
    MUI::ObjectScope scope(pen.object());
    EXPECT_EQ(pen.getRGBcolor(), MUI::RGBColor(0x123456));
    int changes = 0;
    static int* counter = nullptr;
    counter = &changes;
    // The lambda captures nothing, as a hook needs a plain function pointer, and so it reaches the
    // count through a static pointer. The hook is static too, because the notification keeps its
    // address.
    static struct Hook count = {{}, HookEntry, [](struct Hook*, APTR, APTR) -> IPTR { return ++*counter; }, nullptr};
    MUI::Notifier(pen, MUIA_Pendisplay_Spec, everyTime).to(pen).CallHook(&count);
    pen.setRGBcolor(MUI::RGBColor(0xff0080));
    pen.setRGBcolor(MUI::RGBColor(0xff0080));  // the same colour
    pen.SetRGB(1, 2, 3);
    EXPECT_EQ(pen.getRGBcolor(), MUI::RGBColor(1, 2, 3));
    EXPECT_EQ(changes, 2);
    pen.SetMUIPen(2);
    // A MUI pen carries no RGB value, so the getter falls back to a default RGBColor.
    EXPECT_EQ(pen.getRGBcolor(), MUI::RGBColor());
    EXPECT_EQ(pen.getPen(), 0u);
}

TEST_F(GadgetWrappers, TextEditorContentsRoundTrip)
{
    const std::string start = "line one\nline two\n";
    Object* reference = MUI_NewObject(MUIC_Text);
    MUI::TextEditor editor = MUI::TextEditorBuilder()
                                 .tagContents(start)
                                 .tagFlag0A(true)
                                 .tagFlag19(false)
                                 .tagNumber39(7)
                                 .tagNumber32(-2)
                                 .tagObject1A(reference)
                                 .object();
    MUI::ObjectScope scope(editor.object());
    // The editor is given the reference as a plain attribute value and not as a child, so the
    // reference has a scope of its own.
    MUI::ObjectScope referenceScope(reference);
    EXPECT_TRUE(MUI::isInstanceOf(editor.object(), MUI::TextEditor::className));
    EXPECT_FALSE(MUI::isInstanceOf(editor.object(), MUIC_String));
    EXPECT_EQ(editor.ExportText(), start);
    const std::string replaced = "*.o\nbuild/\n";
    editor.setContents(replaced);
    EXPECT_EQ(editor.ExportText(), replaced);
    editor.Clear();
    EXPECT_EQ(editor.ExportText(), "");
    EXPECT_EQ(editor.Method24(), 0u);
    EXPECT_EQ(editor.Method26(2), 0u);
    const struct {
        ULONG attr;
        IPTR value;
    } stored[] = {
        {MUIA_TextEditor_Flag0A, 1},
        {MUIA_TextEditor_Flag19, 0},
        {MUIA_TextEditor_Number39, 7},
        {MUIA_TextEditor_Number32, static_cast<IPTR>(static_cast<SIPTR>(-2))},
        {MUIA_TextEditor_Object1A, reinterpret_cast<IPTR>(reference)},
    };
    for (const auto& s : stored) {
        EXPECT_EQ(word(editor.object(), s.attr), s.value) << std::hex << s.attr;
    }
    // A wrapper around no object yields an empty string.
    EXPECT_EQ(MUI::TextEditor().ExportText(), "");
}

TEST_F(GadgetWrappers, TypedTextReachesTheEditor)
{
    MUI::TextEditor editor = MUI::TextEditorBuilder().object();
    open(editor.object());
    ASSERT_TRUE(driver.type(editor.object(), "ab"));
    // The second piece starts with a line break and must land behind the first, so the cursor has
    // to stay at the end between the two calls.
    ASSERT_TRUE(driver.type(editor.object(), "\nc"));
    EXPECT_EQ(editor.ExportText(), "ab\nc");
}

TEST_F(GadgetWrappers, CheckmarkEnablesAGroupThroughTheNegatedValue)
{
    MUI::Area check(MUI::MakeObject::Checkmark());
    // The group starts disabled to match the unchecked mark, because the notification acts only on
    // a change. The first click makes Selected true and Disabled false, and the second reverses
    // both.
    MUI::Group group = MUI::GroupBuilder().tagHorizSpacing(0).tagDisabled(true).object();
    MUI::String field = MUI::StringBuilder().tagContents("initial").object();
    open(check.object(), group.object(), field.object());
    MUI::Notifier(check, MUIA_Selected, everyTime).to(group).setDisabledNegated(true);
    EXPECT_EQ(word(group.object(), MUIA_Group_HorizSpacing), 0u);
    EXPECT_EQ(field.getContents(), "initial");
    ASSERT_TRUE(driver.click(check.object()));
    EXPECT_FALSE(group.getDisabled());
    ASSERT_TRUE(driver.click(check.object()));
    EXPECT_TRUE(group.getDisabled());
}

TEST_F(GadgetWrappers, PictureAndTitle)
{
    MUI::Dtpic picture = MUI::DtpicBuilder().tagName(std::string("PROGDIR:images/logo.png")).object();
    MUI::ObjectScope pictureScope(picture.object());
    EXPECT_EQ(picture.getName(), "PROGDIR:images/logo.png");
    picture.setName(std::string("PROGDIR:images/other.png")).setAttr4DB(1);
    EXPECT_EQ(picture.getName(), "PROGDIR:images/other.png");
    EXPECT_TRUE(picture.getAttr4DB());
    EXPECT_FALSE(picture.getAttr247());
    EXPECT_EQ(picture.getAttr66A(), 0);

    // The text object belongs to the title as its child and is disposed with it, so only the title
    // gets a scope.
    MUI::Title title = MUI::TitleBuilder().tagChild(MUI_NewObject(MUIC_Text)).object();
    MUI::ObjectScope titleScope(title.object());
    title.setAttr402(true).setAttr3A3(-1).setAttr1F1(true).setAttr3CF(4);
    EXPECT_TRUE(title.getAttr402());
    EXPECT_EQ(title.getAttr3A3(), -1);
    EXPECT_EQ(title.getAttr1F1(), 1);
    EXPECT_TRUE(MUI::isInstanceOf(title.object(), MUIC_Group));
}

}  // namespace
