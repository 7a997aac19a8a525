/*
 * Checks the ready-made objects from MUI::MakeObject by reading their attributes and children
 * back. The functions return raw objects, so each result goes straight into an ObjectScope that
 * ends with the test or loop pass. The centring helpers take an existing object and wrap it in a
 * new group, which then owns it.
 */
#include <gtest/gtest.h>

#include <standin/inspector.h>

#include "MUI/Group.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/ObjectScope.hpp"
#include "MuiFixture.h"

namespace {

using MakeObject = MuiTest;

TEST_F(MakeObject, LabelsCarryTheirFlags)
{
    struct Case {
        // A plain function pointer lets one loop run the label variants; an added function must
        // have exactly this signature.
        Object* (*make)(const std::string&);
        ULONG flags;
    } cases[] = {
        {MUI::MakeObject::Label, 0},          {MUI::MakeObject::LLabel2, 0x600},
        {MUI::MakeObject::CLabel1, 0x900},    {MUI::MakeObject::FreeLLabel, 0x1400},
        {MUI::MakeObject::FreeCLabel2, 0x1a00},
    };
    for (const Case& c : cases) {
        MUI::ObjectScope label(c.make("_Name"));
        EXPECT_EQ(word(label.object(), sim::SIMA_LabelFlags), c.flags);
        EXPECT_EQ(text(label.object(), MUIA_Text_Contents), "Name");
        // The underscore in "_Name" marks the shortcut: it is removed from the text, and the
        // letter after it is stored in lower case.
        EXPECT_EQ(static_cast<char>(word(label.object(), MUIA_ControlChar)), 'n');
    }
}

TEST_F(MakeObject, ButtonsCheckmarksAndSpaces)
{
    MUI::ObjectScope button(MUI::MakeObject::SimpleButton("_Ok"));
    EXPECT_EQ(word(button.object(), MUIA_InputMode), 1u);
    // Read as LONG because MUI's special font values are negative, while word() returns an
    // unsigned value.
    EXPECT_EQ(static_cast<LONG>(word(button.object(), MUIA_Font)), MUIV_Font_Button);
    EXPECT_EQ(static_cast<char>(word(button.object(), MUIA_ControlChar)), 'o');
    MUI::ObjectScope check(MUI::MakeObject::Checkmark());
    // The checkmark's input mode is 3, where the simple button above has 1.
    EXPECT_EQ(word(check.object(), MUIA_InputMode), 3u);
    MUI::ObjectScope pop(MUI::MakeObject::PopButton(MUII_PopFile));
    EXPECT_EQ(word(pop.object(), MUIA_Image_Spec), static_cast<IPTR>(MUII_PopFile));
    MUI::ObjectScope bar(MUI::MakeObject::HBar(2));
    EXPECT_EQ(word(bar.object(), MUIA_Rectangle_HBar), 1u);
    MUI::ObjectScope filler(MUI::MakeObject::HVSpace());
    EXPECT_TRUE(sim::Inspector().isA(filler.object(), MUIC_Rectangle));
}

TEST_F(MakeObject, CentringGroupsHoldSpaceObjectSpace)
{
    for (bool horizontal : {true, false}) {
        Object* inner = MUI_NewObject(MUIC_Text);
        // The group becomes the parent of inner, so the scope needs to hold just the group.
        MUI::ObjectScope group(horizontal ? MUI::MakeObject::HCenter(inner) : MUI::MakeObject::VCenter(inner));
        EXPECT_EQ(word(group.object(), MUIA_Group_Horiz), horizontal ? 1u : 0u);
        // No spacing is added, so the room around the object comes from the two fillers alone.
        EXPECT_EQ(word(group.object(), MUIA_Group_Spacing), 0u);
        const auto children = sim::Inspector().children(group.object());
        // Must stop the test on failure, because the children are indexed 0 to 2 below.
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(children[1], inner);
        EXPECT_TRUE(sim::Inspector().isA(children[0], MUIC_Rectangle));
        EXPECT_TRUE(sim::Inspector().isA(children[2], MUIC_Rectangle));
    }
}

TEST_F(MakeObject, CentringTheSameObjectTwiceIsNoDuplicateTagError)
{
    // The centring groups add children without the builder's checks; the
    // toolkit itself refuses the second parent.
    Object* inner = MUI_NewObject(MUIC_Text);
    MUI::ObjectScope first(MUI::MakeObject::HCenter(inner));
    // The second group is disposed of within this statement, while the first still holds inner.
    EXPECT_NO_THROW({ MUI::ObjectScope second(MUI::MakeObject::VCenter(inner)); });
    // The refusal shows up as a recorded error and not as an exception; taking it here leaves the
    // list empty for TearDown.
    EXPECT_TRUE(sim::expectError("double-parent"));
}

}  // namespace
