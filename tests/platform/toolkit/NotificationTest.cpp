#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"

namespace {

// Hook that records its words, to observe what a notification sends.
std::vector<std::vector<IPTR>> calls;

IPTR recordHook(struct Hook *, APTR, APTR message)
{
    // The message points at the words after the hook in the rule; for watch() these are the tag
    // and the value that replaced MUIV_TriggerValue. It reads two words, so a rule using this hook
    // must pass both.
    const IPTR *w = static_cast<const IPTR *>(message);
    calls.push_back({w[0], w[1]});
    return 0;
}

struct Hook recorder = {{}, HookEntry, recordHook, nullptr};

class Notifications : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The list is global and would carry calls over from the test before.
        calls.clear();
        source = MUI_NewObject(MUIC_Group);
        target = MUI_NewObject(MUIC_Text);
    }
    void TearDown() override
    {
        // The source goes first, since its rules name the target.
        MUI_DisposeObject(source);
        MUI_DisposeObject(target);
        ToolkitTest::TearDown();
    }
    void watch(ULONG attr, IPTR trigger, IPTR tag)
    {
        // The 4 counts the words after it. With trigger 5 and tag 2, setting the attribute to 5
        // records {2, 5}.
        DoMethod(source, MUIM_Notify, attr, trigger, target, 4, MUIM_CallHook, &recorder, tag, MUIV_TriggerValue);
    }
    Object *source = nullptr;
    Object *target = nullptr;
};

TEST_F(Notifications, FireOnChangeOnlyInInstallationOrder)
{
    watch(MUIA_UserData, MUIV_EveryTime, 1);
    watch(MUIA_UserData, 5, 2);
    watch(MUIA_UserData, MUIV_EveryTime, 3);
    // The cases build on each other, as the source keeps its value: the second 5 is silent only
    // because the first one stored it. With 6, the rule tagged 2 stays out because it waits for 5.
    struct Case {
        IPTR value;
        std::vector<std::vector<IPTR>> expected;
    } cases[] = {
        {5, {{1, 5}, {2, 5}, {3, 5}}},  // change to the trigger value
        {5, {}},                        // equal value: nothing
        {6, {{1, 6}, {3, 6}}},          // change to another value
    };
    for (const Case &c : cases) {
        calls.clear();
        SetAttrs(source, MUIA_UserData, c.value);
        EXPECT_EQ(calls, c.expected) << "value " << c.value;
    }
}

TEST_F(Notifications, EventAttributesAndNoNotify)
{
    Object *string = MUI_NewObject(MUIC_String);
    DoMethod(string, MUIM_Notify, MUIA_String_Contents, MUIV_EveryTime, target, 4, MUIM_CallHook, &recorder, 9, MUIV_TriggerValue);
    SetAttrs(string, MUIA_String_Contents, "abc");
    SetAttrs(string, MUIA_String_Contents, "abc");  // equal text still fires
    EXPECT_EQ(calls.size(), 2u);
    // Both ways of setting silently still store the value, as the "y" read back below shows; only
    // the rules are skipped.
    SetAttrs(string, MUIA_NoNotify, TRUE, MUIA_String_Contents, "x");
    DoMethod(string, MUIM_NoNotifySet, MUIA_String_Contents, "y");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_STREQ(reinterpret_cast<const char *>(get(string, MUIA_String_Contents)), "y");

    // Text contents fire only when the characters differ.
    Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "same");
    DoMethod(text, MUIM_Notify, MUIA_Text_Contents, MUIV_EveryTime, target, 4, MUIM_CallHook, &recorder, 8, MUIV_TriggerValue);
    // The same characters at another address, so comparing pointers would see a change where there
    // is none.
    std::string copy = "same";
    SetAttrs(text, MUIA_Text_Contents, copy.c_str());
    SetAttrs(text, MUIA_Text_Contents, nullptr);  // NULL stores ""
    // Two calls from the string object and one from the text going from "same" to empty; setting
    // the equal copy added none.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_STREQ(reinterpret_cast<const char *>(get(text, MUIA_Text_Contents)), "");
    MUI_DisposeObject(string);
    MUI_DisposeObject(text);
}

TEST_F(Notifications, TriggerValueSubstitutionAndNegation)
{
    Object *check = MUI_NewObject(MUIC_Image, MUIA_InputMode, MUIV_InputMode_Toggle);
    Object *pane = MUI_NewObject(MUIC_Rectangle);
    DoMethod(check, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, pane, 3, MUIM_Set, MUIA_ShowMe, MUIV_TriggerValue);
    // MUIV_NotTriggerValue becomes the logical opposite of the new value: selecting the image
    // sends Disabled 0, deselecting it sends 1.
    DoMethod(check, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, pane, 3, MUIM_Set, MUIA_Disabled,
             MUIV_NotTriggerValue);
    SetAttrs(check, MUIA_Selected, TRUE);
    EXPECT_EQ(get(pane, MUIA_ShowMe), 1u);
    EXPECT_EQ(get(pane, MUIA_Disabled), 0u);
    SetAttrs(check, MUIA_Selected, FALSE);
    EXPECT_EQ(get(pane, MUIA_ShowMe), 0u);
    EXPECT_EQ(get(pane, MUIA_Disabled), 1u);
    MUI_DisposeObject(check);
    MUI_DisposeObject(pane);
}

TEST_F(Notifications, KillRemovesRulesAndATwoWayLinkSettles)
{
    watch(MUIA_UserData, MUIV_EveryTime, 1);
    DoMethod(source, MUIM_KillNotify, MUIA_UserData);
    SetAttrs(source, MUIA_UserData, 3);
    EXPECT_TRUE(calls.empty());

    Object *a = MUI_NewObject(MUIC_Image);
    Object *b = MUI_NewObject(MUIC_Image);
    DoMethod(a, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, b, 3, MUIM_Set, MUIA_Selected, MUIV_TriggerValue);
    DoMethod(b, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, a, 3, MUIM_Set, MUIA_Selected, MUIV_TriggerValue);
    // Setting a sets b, and b's rule sets a again to the value it already has. That is no change,
    // so the exchange stops there.
    SetAttrs(a, MUIA_Selected, TRUE);
    EXPECT_EQ(get(b, MUIA_Selected), 1u);
    SetAttrs(b, MUIA_Selected, FALSE);
    EXPECT_EQ(get(a, MUIA_Selected), 0u);

    // Removes a's rule for b. Both objects are deselected at this point, so b staying at 0 shows
    // that nothing was passed on.
    DoMethod(a, MUIM_KillNotifyObj, MUIA_Selected, b);
    SetAttrs(a, MUIA_Selected, TRUE);
    EXPECT_EQ(get(b, MUIA_Selected), 0u);
    MUI_DisposeObject(a);
    MUI_DisposeObject(b);
}

TEST_F(Notifications, ALoopIsCaughtByTheDepthGuard)
{
    // Every change of UserData sets the next value on the other object.
    Object *a = MUI_NewObject(MUIC_Rectangle);
    Object *b = MUI_NewObject(MUIC_Rectangle);
    // The first word is the other object and the second the new value: 1 on a puts 2 on b, which
    // puts 3 on a, and so on. The value differs at each step, so the check for equal values can't
    // end the loop and the depth guard has to.
    static struct Hook bump = {{}, HookEntry,
                               [](struct Hook *, APTR obj, APTR msg) -> IPTR {
                                   const IPTR *w = static_cast<const IPTR *>(msg);
                                   SetAttrs(reinterpret_cast<Object *>(w[0]), MUIA_UserData, w[1] + 1);
                                   (void)obj;
                                   return 0;
                               },
                               nullptr};
    // The rule's destination is the object itself; the object to change next travels as a
    // parameter.
    DoMethod(a, MUIM_Notify, MUIA_UserData, MUIV_EveryTime, a, 4, MUIM_CallHook, &bump, b, MUIV_TriggerValue);
    DoMethod(b, MUIM_Notify, MUIA_UserData, MUIV_EveryTime, b, 4, MUIM_CallHook, &bump, a, MUIV_TriggerValue);
    SetAttrs(a, MUIA_UserData, 1);
    EXPECT_TRUE(sim::expectError("notify-loop"));
    // Nothing else was recorded once the loop error has been claimed.
    EXPECT_TRUE(sim::errors().empty());
    MUI_DisposeObject(a);
    MUI_DisposeObject(b);
}

TEST_F(Notifications, GenericMethods)
{
    Object *leaf = MUI_NewObject(MUIC_Text, MUIA_UserData, 77);
    Object *group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, leaf);
    EXPECT_EQ(DoMethod(group, MUIM_FindUData, 77), reinterpret_cast<IPTR>(leaf));
    // Looking for 0 finds nothing, although the group's own user data was never set.
    EXPECT_EQ(DoMethod(group, MUIM_FindUData, 0), 0u);
    // Goes to the group but changes the object in its tree whose user data is 77.
    DoMethod(group, MUIM_SetUData, 77, MUIA_Text_Contents, "found");
    EXPECT_STREQ(reinterpret_cast<const char *>(get(leaf, MUIA_Text_Contents)), "found");
    DoMethod(leaf, MUIM_SetAsString, MUIA_Text_Contents, "n=%04ld!", -7);
    // The width of 4 includes the sign, so -7 becomes "-007".
    EXPECT_STREQ(reinterpret_cast<const char *>(get(leaf, MUIA_Text_Contents)), "n=-007!");
    LONG word = 0;
    // The method gets no size, so the buffer must hold the text and its end: 7 bytes for "copied".
    char buffer[16] = {};
    DoMethod(leaf, MUIM_WriteLong, -3, &word);
    DoMethod(leaf, MUIM_WriteString, "copied", buffer);
    EXPECT_EQ(word, -3);
    EXPECT_STREQ(buffer, "copied");
    // Two placeholders with one argument: the missing one is recorded as an error.
    DoMethod(leaf, MUIM_SetAsString, MUIA_Text_Contents, "%s and %s", "one");
    EXPECT_TRUE(sim::expectError("format-args"));
    MUI_DisposeObject(group);
}

TEST_F(Notifications, WordsAndBooleansAreNormalised)
{
    // A LONG -1 and the ULONG pattern 0xFFFFFFFF are the same integer;
    // any non-zero boolean is stored as 1.
    SetAttrs(target, MUIA_Weight, static_cast<ULONG>(0xFFFFFFFFu));
    // The 32-bit pattern is widened with its sign, so it equals -1 at the full width of IPTR.
    EXPECT_EQ(get(target, MUIA_Weight), static_cast<IPTR>(-1));
    SetAttrs(target, MUIA_Disabled, 5);
    EXPECT_EQ(get(target, MUIA_Disabled), 1u);
    // Never set on this object, so this is the default; an unknown attribute reads as 0 instead,
    // as below.
    EXPECT_EQ(get(target, MUIA_ShowMe), 1u);
    EXPECT_EQ(get(target, MUIA_Weight + 0), static_cast<IPTR>(-1));
    EXPECT_EQ(get(target, 0x80E07000UL), 0u);  // never set
}

TEST_F(Notifications, PageGroupResolvesSpecialPages)
{
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, MUI_NewObject(MUIC_Text),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Text), MUIA_Group_Child,
                                  MUI_NewObject(MUIC_Text));
    // Pages count from 0 and each case starts from the page the one before left. Last gives 2,
    // Next wraps from there to 0, and 9 is cut to the last page, 2.
    struct Case {
        LONG set;
        LONG expected;
    } cases[] = {{1, 1}, {MUIV_Group_ActivePage_Last, 2}, {MUIV_Group_ActivePage_Next, 0}, {9, 2}, {0, 0}};
    for (const Case &c : cases) {
        SetAttrs(pages, MUIA_Group_ActivePage, c.set);
        EXPECT_EQ(static_cast<LONG>(get(pages, MUIA_Group_ActivePage)), c.expected) << c.set;
    }
    // Disposes the three pages as well, which only the group knows.
    MUI_DisposeObject(pages);
}

}  // namespace
