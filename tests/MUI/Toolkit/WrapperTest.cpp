/*
 * Checks the typed wrappers against live MUI objects: a value set through a wrapper is read back
 * through its getters, the plain attribute or the inspector. Setters return the wrapper, so calls
 * can be chained. An ObjectScope disposes its object and the children still attached to it; a
 * child that was removed is the test's to dispose.
 */
#include <gtest/gtest.h>

#include <memory>

#include <standin/inspector.h>

#include "MUI/CustomClass/Manager.hpp"
#include "MUI/Family.hpp"
#include "MUI/FamilyBuilder.hpp"
#include "MUI/Group.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Image.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/TextBuilder.hpp"
#include "MuiFixture.h"

namespace {

using Wrappers = MuiTest;

TEST_F(Wrappers, AreaWeightsAndFlags)
{
    MUI::ObjectScope scope(MUI_NewObject(MUIC_Rectangle));
    MUI::Area area(scope.object());
    EXPECT_EQ(area.get<LONG>(MUIA_Weight), 100);
    area.setWeight(-1).setHorizWeight(-5);  // negative: nothing written
    EXPECT_EQ(area.get<LONG>(MUIA_Weight), 100);
    // Positive as a LONG, so it passes the check that stops -5; the low 16 bits are 0xFFFF, which
    // is -1 when signed.
    area.setHorizWeight(0x1FFFF);  // read back as its low 16 bits, signed
    EXPECT_EQ(area.getHorizWeight(), -1);
    area.Disable();
    EXPECT_TRUE(area.getDisabled());
    area.Enable().setShowMe(false);
    EXPECT_FALSE(area.getDisabled());
    EXPECT_FALSE(area.getShowMe());
}

TEST_F(Wrappers, CollectorTextsOfLiveObjects)
{
    MUI::ObjectScope scope(MUI_NewObject(MUIC_Image));
    MUI::Image image(scope.object());
    // The temporary string ends with the statement, so the text read later must be a copy kept
    // elsewhere.
    image.setShortHelp(std::string("first"));
    image.setShortHelp(std::string("second"));
    EXPECT_EQ(image.getShortHelp(), "second");
    image.setBackground(std::string("2:00000000,00000000,00000000"));
    EXPECT_EQ(image.get<std::string>(MUIA_Background), "2:00000000,00000000,00000000");
    const std::string spec = "5:file.png";
    image.setSpec(spec);
    // setSpec hands over the string's own pointer without a copy: spec must live as long as the
    // image uses it. Setting MUII_PopFile next replaces that pointer before spec goes.
    EXPECT_EQ(image.get<APTR>(MUIA_Image_Spec), spec.c_str());
    image.setSpec(MUII_PopFile);
    EXPECT_EQ(image.get<LONG>(MUIA_Image_Spec), MUII_PopFile);
}

TEST_F(Wrappers, TextAndStringContents)
{
    MUI::ObjectScope textScope(MUI::TextBuilder().tagContents("start").object().object());
    MUI::Text text(textScope.object());
    EXPECT_EQ(text.getContents(), "start");
    text.setContents(std::string("copied by the class"));
    EXPECT_EQ(text.getContents(), "copied by the class");
    text.Clear();
    EXPECT_EQ(text.getContents(), "");

    MUI::ObjectScope stringScope(MUI_NewObject(MUIC_String));
    MUI::String string(stringScope.object());
    string.setContents("abc");
    EXPECT_EQ(string.getContents(), "abc");
    string.Clear();
    EXPECT_EQ(string.getContents(), "");
}

TEST_F(Wrappers, GroupChildrenAndPages)
{
    auto* spy = MUI::CustomClassManagerCore::instance().getOrCreate("SpyGroup", MUIC_Group, 0,
                                                                    reinterpret_cast<const void*>(Spy::dispatcher));
    // Held by pointer so that the group can be disposed before the manager's classes are cleared
    // at the end; a plain local would outlive that call.
    auto scope = std::make_unique<MUI::ObjectScope>(
        NewObject(spy->getClass(), nullptr, MUIA_Group_PageMode, TRUE, TAG_DONE));
    MUI::Group group(scope->object());
    Spy::addTails = 0;
    group.AddTail(nullptr);
    EXPECT_EQ(Spy::addTails, 0);  // a null child sends nothing
    Object* a = MUI_NewObject(MUIC_Text);
    Object* b = MUI_NewObject(MUIC_Text);
    Object* c = MUI_NewObject(MUIC_Text);
    // AddHead puts c before the others and is not counted as an AddTail: two calls, order c, a, b.
    group.AddTail(a).AddTail(MUI::Text(b)).AddHead(c);
    EXPECT_EQ(Spy::addTails, 2);
    EXPECT_EQ(sim::Inspector().children(group.object()), (std::vector<Object*>{c, a, b}));
    group.ShowLastPage();
    EXPECT_EQ(group.getActivePage(), 2);
    // Three children have the pages 0 to 2, so advancing from page 2 wraps to 0.
    group.AdvancePage();
    EXPECT_EQ(group.getActivePage(), 0);
    group.Remove(a);
    EXPECT_EQ(MUI::Text(a).getParent(), nullptr);
    // Once removed, the child is no longer disposed with its group.
    MUI_DisposeObject(a);
    // None of these objects was given user data, and a search for 0 still finds nothing.
    EXPECT_EQ(group.FindUData(0), nullptr);
    scope.reset();
    MUI::CustomClassManagerCore::instance().clear();
}

TEST_F(Wrappers, FamilyInsertAndRemove)
{
    Object* first = MUI_NewObject(MUIC_Family);
    Object* last = MUI_NewObject(MUIC_Family);
    MUI::ObjectScope scope(MUI::FamilyBuilder().tagChild(first).tagChild(last).object().object());
    MUI::Family family(scope.object());
    MUI::Family middle(MUI_NewObject(MUIC_Family));
    // The second argument is the predecessor: middle lands between first and last and now belongs
    // to the family, so only first, removed below, is disposed by hand.
    family.Insert(middle, MUI::Family(first));
    EXPECT_EQ(sim::Inspector().children(scope.object()), (std::vector<Object*>{first, middle.object(), last}));
    family.Remove(MUI::Family(first));
    EXPECT_EQ(sim::Inspector().children(scope.object()), (std::vector<Object*>{middle.object(), last}));
    MUI_DisposeObject(first);
}

TEST_F(Wrappers, DefaultConstructedWrapperDoesNothing)
{
    // Without an object, getters give null, 0 or an empty text, and setters can still be chained.
    MUI::Group none;
    EXPECT_EQ(none.object(), nullptr);
    EXPECT_EQ(none.FindUData(5), nullptr);
    EXPECT_EQ(none.Relayout(), 0u);
    none.AddTail(nullptr).setShowMe(true);
    EXPECT_EQ(none.getActivePage(), 0);
    EXPECT_EQ(none.getFrameTitle(), "");
}

}  // namespace
