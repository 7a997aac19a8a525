/*
 * Checks the MUIM_Notify messages a MUI::Notifier sends and what the installed rules then do. The
 * source's class has Spy::dispatcher as its dispatcher, so the rules it receives can be read from
 * the static list Spy::notifications. on() starts a rule at the source, to() names its destination
 * and the last call its action; rule() spells the expected message as plain words. The last test
 * changes the source's value and reads the effect from the target.
 */
#include <gtest/gtest.h>

#include "MUI/Area.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/Group.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Text.hpp"
#include "MuiFixture.h"

namespace {

class Notifications : public MuiTest {
protected:
    void SetUp() override
    {
        MuiTest::SetUp();
        // The list is static: rules left by an earlier test would count in this one.
        Spy::notifications.clear();
        auto* spy = MUI::CustomClassManagerCore::instance().getOrCreate("SpyGroup", MUIC_Group, 0,
                                                                        reinterpret_cast<const void*>(Spy::dispatcher));
        source = NewObject(spy->getClass(), nullptr, TAG_DONE);
        // Two children in page mode, so that pages 0 and 1 both exist for a rule that follows the
        // value.
        target = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, MUI_NewObject(MUIC_Text),
                               MUIA_Group_Child, MUI_NewObject(MUIC_Text));
    }
    void TearDown() override
    {
        // A BOOPSI class cannot be freed while objects of it exist, so the source goes before the
        // manager is cleared.
        DisposeObject(source);
        DisposeObject(target);
        MUI::CustomClassManagerCore::instance().clear();
        MuiTest::TearDown();
    }
    MUI::Notifier on(ULONG attr, const AOS::ValueObject& trigger) const
    {
        return MUI::Notifier(MUI::Group(source), attr, trigger);
    }
    // The words are attribute, trigger, destination, the count of words after it, then method and
    // arguments: a method without arguments has the count 1.
    std::vector<IPTR> rule(std::initializer_list<IPTR> words) const
    {
        std::vector<IPTR> r = {MUIM_Notify};
        r.insert(r.end(), words);
        return r;
    }
    Object* source = nullptr;
    Object* target = nullptr;
};

TEST_F(Notifications, EachActionInstallsOneRule)
{
    const IPTR tgt = reinterpret_cast<IPTR>(target);
    static struct Hook hook = {};
    LONG longSlot = 0;
    const IPTR every = static_cast<IPTR>(static_cast<SIPTR>(static_cast<LONG>(MUIV_EveryTime)));
    on(MUIA_Pressed, AOS::ValueObject(false)).to(MUI::Notify(target)).CallMethod(0x80010002UL);
    // The last argument chooses the method: false gives MUIM_NoNotifySet here, true gives MUIM_Set
    // for the page -1 below.
    on(MUIA_Selected, AOS::ValueObject(true)).to(MUI::Area(target)).setShowMe(true, false);
    // A lone bool passes the triggering value on as MUIV_TriggerValue; it does not mean page 1.
    on(MUIA_UserData, AOS::ValueObject(LONG(MUIV_EveryTime))).to(MUI::Group(target)).setActivePage(true);
    on(MUIA_UserData, AOS::ValueObject(3u)).to(MUI::Group(target)).setActivePage(LONG(-1), true);
    on(MUIA_UserData, AOS::ValueObject(LONG(MUIV_EveryTime))).to(MUI::Notify(target)).CallHook(&hook, 7, -1);
    on(MUIA_UserData, AOS::ValueObject(LONG(MUIV_EveryTime))).to(MUI::Notify(target)).WriteLong(&longSlot);
    const std::vector<std::vector<IPTR>> expected = {
        rule({MUIA_Pressed, 0, tgt, 1, 0x80010002UL}),
        rule({MUIA_Selected, 1, tgt, 3, MUIM_NoNotifySet, MUIA_ShowMe, 1}),
        rule({MUIA_UserData, every, tgt, 3, MUIM_Set, MUIA_Group_ActivePage, MUIV_TriggerValue}),
        rule({MUIA_UserData, 3, tgt, 3, MUIM_Set, MUIA_Group_ActivePage, static_cast<IPTR>(-1)}),
        rule({MUIA_UserData, every, tgt, 4, MUIM_CallHook, reinterpret_cast<IPTR>(&hook), 7, static_cast<IPTR>(-1)}),
        rule({MUIA_UserData, every, tgt, 3, MUIM_WriteLong, MUIV_TriggerValue, reinterpret_cast<IPTR>(&longSlot)}),
    };
    EXPECT_EQ(Spy::notifications, expected);
}

TEST_F(Notifications, ApplicationActionsAndChaining)
{
    const IPTR tgt = reinterpret_cast<IPTR>(target);
    MUI::Notifier notifier(MUI::Group(source), MUIA_Pressed, AOS::ValueObject(false));
    // Quit() is a ReturnID of -1. Both rules repeat the notifier's attribute and trigger; neither
    // is triggered here, so a group can be the destination.
    MUI::ApplicationNotifyDestination(notifier, target).Quit().ReturnID(1001);
    const std::vector<std::vector<IPTR>> expected = {
        rule({MUIA_Pressed, 0, tgt, 2, MUIM_Application_ReturnID, static_cast<IPTR>(-1)}),
        rule({MUIA_Pressed, 0, tgt, 2, MUIM_Application_ReturnID, 1001}),
    };
    EXPECT_EQ(Spy::notifications, expected);
}

TEST_F(Notifications, ARuleActsWhenTheSourceChanges)
{
    // The page follows the source's value; a second rule on the same
    // trigger hides the target when the value is 0.
    on(MUIA_UserData, AOS::ValueObject(LONG(MUIV_EveryTime))).to(MUI::Group(target)).setActivePage(true);
    on(MUIA_UserData, AOS::ValueObject(0u)).to(MUI::Area(target)).setShowMe(false, true);
    // 1 matches the every-time rule alone: page 1, still shown. The 0 set later matches both.
    SetAttrs(source, MUIA_UserData, 1);
    EXPECT_EQ(MUI::Group(target).getActivePage(), 1);
    EXPECT_TRUE(MUI::Area(target).getShowMe());
    SetAttrs(source, MUIA_UserData, 0);
    EXPECT_EQ(MUI::Group(target).getActivePage(), 0);
    EXPECT_FALSE(MUI::Area(target).getShowMe());
}

}  // namespace
