/*
 * Checks how the builders turn setter calls into MUI tags, who keeps the texts and which misuse is
 * refused. A spy class sits between a group builder and MUI and records the tags that arrive with
 * OM_NEW; the other tests read attributes and children back from the finished object. Texts the
 * caller keeps are passed by address, while temporary ones go to a collector that hands them to
 * the object when object() is called. That handover works once per builder, so a builder with
 * collected texts makes one object. Custom classes live in a shared registry that has to be
 * emptied between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <standin/inspector.h>

#include "AOS/Identifier.hpp"
#include "MUI/AreaBuilder.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/FamilyBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/RectangleBuilder.hpp"
#include "MUI/ScrollgroupBuilder.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/VirtgroupBuilder.hpp"
#include "MuiFixture.h"

namespace {

// A custom-class builder made from the same template, the way the program's
// own classes are: it records the tags MUI receives.
class SpyGroupBuilder : public MUI::GroupBuilderTemplate<SpyGroupBuilder, MUI::Group> {
public:
    SpyGroupBuilder() : GroupBuilderTemplate(MUI::Group::className, "SpyGroup") {}
    // Hides the inherited overload without arguments, so a spy cannot be built by mistake without
    // its dispatcher. The using declaration keeps the other overloads visible.
    MUI::Group object() const = delete;
    using GroupBuilderTemplate::object;
};

class Builders : public MuiTest {
protected:
    void TearDown() override
    {
        // Comes before the base TearDown so that an error from deleting a class still in use is in
        // the list when it is checked. The library is also still open at this point.
        MUI::CustomClassManagerCore::instance().clear();
        MuiTest::TearDown();
    }
    static MUI::Group spyObject(const SpyGroupBuilder& builder)
    {
        // The instance size is 0 because Spy keeps its records in static members, not in the
        // object.
        return builder.object(0, reinterpret_cast<const void*>(Spy::dispatcher));
    }
};

TEST_F(Builders, TagsReachTheObjectInSetterOrderWithTheirValues)
{
    const std::string title = "Frame";
    Object* a = MUI_NewObject(MUIC_Text);
    Object* b = MUI_NewObject(MUIC_Text);
    // Nine setter calls give eight tags, because tagChild(nullptr) adds none. MUIA_Group_Child may
    // repeat, unlike an attribute such as MUIA_Frame.
    MUI::ObjectScope group(spyObject(SpyGroupBuilder()
                                         .tagUserData(0xFFFFFFF0u)
                                         .tagChild(a)
                                         .tagHoriz(true)
                                         .tagFrame(-1)
                                         .tagFrameTitle(title)
                                         .tagChild(nullptr)
                                         .tagChild(b)
                                         .tagShortHelp(std::string("help"))
                                         .tagWeight(50))
                               .object());
    // Stops the test on a wrong count, since the loop and the checks below index entries 0 to 7.
    ASSERT_EQ(Spy::creationTags.size(), 8u);
    const ULONG order[] = {MUIA_UserData, MUIA_Group_Child,    MUIA_Group_Horiz, MUIA_Frame,
                           MUIA_FrameTitle, MUIA_Group_Child, MUIA_ShortHelp,   MUIA_Weight};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Spy::creationTags[i].first, order[i]) << i;
    }
    // Value kinds: ULONG as given, bool as 1, LONG sign-extended, caller
    // text by its own address, children in order.
    EXPECT_EQ(Spy::creationTags[0].second, 0xFFFFFFF0u);
    EXPECT_EQ(Spy::creationTags[2].second, 1u);
    EXPECT_EQ(Spy::creationTags[3].second, static_cast<IPTR>(-1));
    // Equal addresses mean the title was not copied, so a caller's string must live as long as the
    // object uses it.
    EXPECT_EQ(Spy::creationTags[4].second, reinterpret_cast<IPTR>(title.c_str()));
    EXPECT_EQ(sim::Inspector().children(group.object()), (std::vector<Object*>{a, b}));
    EXPECT_EQ(MUI::Group(group.object()).getUserData(), 0xFFFFFFF0u);
    EXPECT_EQ(MUI::Group(group.object()).getFrameTitle(), "Frame");
}

TEST_F(Builders, CollectorTextsOutliveTheBuilderAndMoveToTheObject)
{
    // The lambda destroys the builder before anything is read, so the checks below cannot be
    // satisfied by texts the builder still holds.
    MUI::ObjectScope image([] {
        MUI::ImageBuilder builder;
        // Both strings are temporaries that die at the end of this statement, before object()
        // runs. Forty characters also exceed the inline buffer of common std::string
        // implementations.
        builder.tagImagePath(std::string("PROGDIR:images/") + "logo.png").tagShortHelp(std::string(40, 'h'));
        // The id becomes nonzero once a text has been collected; a builder without such texts
        // keeps 0.
        EXPECT_NE(builder.getObjectId(), 0u);
        return builder.object().object();
    }());
    // The builder and the temporaries are gone; the copies are the object's.
    EXPECT_EQ(text(image.object(), MUIA_Image_Spec), "5:PROGDIR:images/logo.png");
    EXPECT_EQ(text(image.object(), MUIA_ShortHelp), std::string(40, 'h'));
}

TEST_F(Builders, BuilderWithoutTextsNeverReachesTheCollector)
{
    MUI::GroupBuilder builder;
    builder.tagHoriz(true).tagChild(nullptr);
    // The single tag is MUIA_Group_Horiz; the null child leaves no trace.
    EXPECT_TRUE(builder.getTags().size() == 1);
    MUI::ObjectScope group(builder.object().object());
    EXPECT_EQ(builder.getObjectId(), 0u);
}

TEST_F(Builders, SecondObjectCallFailsInTheCollector)
{
    MUI::TextBuilder builder;
    // This collected text is what limits the builder to one object: the first object() call takes
    // the collector's entry away, and the second finds none.
    builder.tagShortHelp("once");
    MUI::ObjectScope first(builder.object().object());
    try {
        builder.object();
        FAIL();
    } catch (std::runtime_error* e) {
        // The collector throws a pointer, so the handler catches by pointer and takes over the
        // deletion.
        std::unique_ptr<std::runtime_error> owned(e);
        EXPECT_NE(std::string(e->what()).find("map not found for objectId!"), std::string::npos);
    }
    // The second object was made before the collector refused.
    EXPECT_EQ(sim::Inspector().liveObjects().size(), 2u);
    // The exception kept the second object from being returned, so it has to be found among the
    // live objects and disposed of here. The first is left to its scope.
    for (Object* o : sim::Inspector().liveObjects()) {
        if (o != first.object()) {
            MUI_DisposeObject(o);
        }
    }
}

TEST_F(Builders, SetterMisuseThrows)
{
    EXPECT_THROW(MUI::TextBuilder().tagFrame(1).tagFrame(2), std::invalid_argument);
    Object* child = MUI_NewObject(MUIC_Text);
    MUI::ObjectScope group(MUI::GroupBuilder().tagChild(child).object().object());
    // The child already belongs to the group above, and the setter refuses it before a second
    // group is created.
    EXPECT_THROW(MUI::GroupBuilder().tagChild(child), std::invalid_argument);
    // A second collector text for one attribute fails in the collector first.
    try {
        // The error arrives as a pointer to runtime_error, not as the invalid_argument that a
        // repeated tagFrame gives, so EXPECT_THROW with a class type would not match it.
        MUI::TextBuilder().tagShortHelp("a").tagShortHelp("b");
        FAIL();
    } catch (std::runtime_error* e) {
        delete e;
    }
}

TEST_F(Builders, EveryBuilderMakesItsClass)
{
    // Passed by address to some of the builders, so it is declared before the objects and outlives
    // them.
    const std::string kept = "kept";
    struct Case {
        Object* object;
        const char* className;
    } cases[] = {
        {MUI::AreaBuilder().tagDisabled(true).object().object(), MUIC_Area},
        {MUI::TextBuilder().tagContents(kept).tagPreParse("\033c").tagSetMin(true).object().object(), MUIC_Text},
        {MUI::StringBuilder().tagPlaceholder(kept).tagMultiLine(true).tagCycleChain(1).object().object(), MUIC_String},
        {MUI::RectangleBuilder().tagBarTitle("to do").tagHBar(true).object().object(), MUIC_Rectangle},
        {MUI::BalanceBuilder().object().object(), MUIC_Balance},
        {MUI::VirtgroupBuilder().tagHoriz(true).tagChild(MUI::MakeObject::HVSpace()).object().object(),
         MUIC_Virtgroup},
        {MUI::ScrollgroupBuilder().tagContents(MUI_NewObject(MUIC_Text)).tagScrollFlag(true).object().object(),
         MUIC_Scrollgroup},
        {MUI::FamilyBuilder().tagChild(MUI_NewObject(MUIC_Family)).tagChild(nullptr).object().object(), MUIC_Family},
    };
    sim::Inspector inspector;
    for (const Case& c : cases) {
        // The table creates the objects up front, and each is handed to a scope in its own turn.
        MUI::ObjectScope scope(c.object);
        EXPECT_EQ(inspector.className(c.object), c.className);
    }
}

TEST_F(Builders, KeptAndCopiedTextsReadBack)
{
    const std::string placeholder = "type here";
    MUI::ObjectScope string(MUI::StringBuilder().tagPlaceholder(placeholder).object().object());
    // A named string is kept by address, so the pointers match. The bar title below comes from a
    // literal and is compared by content.
    EXPECT_EQ(word(string.object(), MUIA_String_Placeholder), reinterpret_cast<IPTR>(placeholder.c_str()));
    MUI::ObjectScope bar(MUI::RectangleBuilder().tagBarTitle("to do").tagHBar(true).object().object());
    EXPECT_EQ(MUI::Rectangle(bar.object()).getBarTitle(), "to do");
    EXPECT_TRUE(MUI::Rectangle(bar.object()).getHBar());
    MUI::ObjectScope scroll(MUI::ScrollgroupBuilder().tagContents(MUI_NewObject(MUIC_Text)).object().object());
    // The contents object counts as the one child of the scroll group.
    EXPECT_EQ(sim::Inspector().children(scroll.object()).size(), 1u);
}

TEST_F(Builders, ObjectIdentifierAndAutoBarsReachTheObject)
{
    const AOS::Identifier id("Rght");
    MUI::ObjectScope group(MUI::GroupBuilder().tagObjectID(id).tagUserData(id.id).object().object());
    EXPECT_EQ(MUI::Group(group.object()).getObjectID(), id);
    // The search includes the object it starts from: the group carries the user data itself and is
    // returned.
    EXPECT_EQ(MUI::Group(group.object()).FindUData(id.id), group.object());
    MUI::ObjectScope scroll(
        MUI::ScrollgroupBuilder().tagContents(MUI_NewObject(MUIC_Virtgroup)).tagAutoBars(true).object().object());
    EXPECT_EQ(word(scroll.object(), MUIA_Scrollgroup_AutoBars), 1u);
}

}  // namespace
