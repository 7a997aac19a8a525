/*
 * Checks menus as a user meets them: choices from an application's menu strip, refused choices,
 * and pop-up menus answered in advance. SetUp builds one menu with a plain item, a toggle item, a
 * check item, a separator and an item without an id, and opens the window that a choice needs. A
 * choice from the strip queues the item's UserData as a return id, whereas a pop-up menu hands its
 * choice back as the result of the call.
 */
#include <gtest/gtest.h>

#include "Toolkit2Fixture.h"

namespace {

class Menus : public Toolkit2Test {
protected:
    void SetUp() override
    {
        Toolkit2Test::SetUp();
        // UserData is both the id by which the driver finds an item and the return id that
        // choosing it queues.
        open = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "_Open", MUIA_UserData, 1001);
        wrap = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Wrap", MUIA_UserData, 1002, MUIA_Menuitem_Checkit,
                             TRUE, MUIA_Menuitem_Toggle, TRUE);
        mark = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Mark", MUIA_UserData, 1003, MUIA_Menuitem_Checkit,
                             TRUE);
        // A title of -1 stands for a separator bar and is not a pointer to text.
        bar = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, -1);
        quit = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Quit", MUIA_UserData, 0);
        project = MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Project", MUIA_Family_Child, open, MUIA_Family_Child,
                                wrap, MUIA_Family_Child, mark, MUIA_Family_Child, bar, MUIA_Family_Child, quit);
        strip = MUI_NewObject(MUIC_Menustrip, MUIA_Family_Child, project);
        app = appWith(MUI_NewObject(MUIC_Group), &win, strip);
        SetAttrs(win, MUIA_Window_Open, TRUE);
    }

    Object *open, *wrap, *mark, *bar, *quit, *project, *strip, *app, *win = nullptr;
};

TEST_F(Menus, AChoiceTriggersFlipsChecksAndQueuesTheReturnId)
{
    LONG triggers = 0;
    DoMethod(wrap, MUIM_Notify, MUIA_Menuitem_Trigger, MUIV_EveryTime, wrap, 3, MUIM_WriteLong, 1, &triggers);
    // Neither 0 nor 1, so the first check below shows that the notification has written a value.
    LONG checked = -1;
    DoMethod(wrap, MUIM_Notify, MUIA_Menuitem_Checked, MUIV_EveryTime, wrap, 3, MUIM_WriteLong, MUIV_TriggerValue,
             &checked);

    // An item can be chosen by id or by its path of titles; both ways lead to the same item here.
    ASSERT_TRUE(driver.chooseMenu(app, 1002));
    EXPECT_EQ(checked, 1);
    ASSERT_TRUE(driver.chooseMenu(app, {"Project", "Wrap"}));
    EXPECT_EQ(checked, 0);  // a toggle item flips
    ASSERT_TRUE(driver.chooseMenu(app, {"Project", "Mark"}));
    ASSERT_TRUE(driver.chooseMenu(app, 1003));
    EXPECT_EQ(get(mark, MUIA_Menuitem_Checked), 1u);  // a check item without toggle stays checked
    EXPECT_EQ(get(wrap, MUIA_Menuitem_Trigger), 1u);
    ASSERT_TRUE(driver.chooseMenu(app, {"Project", "Open"}));  // titles compared without underscores
    ASSERT_TRUE(driver.chooseMenu(app, {"Project", "Quit"}));  // UserData 0: no return id
    // Wrap twice, Mark twice and Open once, in the order chosen. Mark queues its id the second
    // time although its check did not change, and Quit adds nothing.
    EXPECT_EQ(driver.takeReturnIds(app), (std::vector<ULONG>{1002, 1002, 1003, 1003, 1001}));

    const auto tree = inspector.menu(app);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].title, "Project");
    ASSERT_EQ(tree[0].items.size(), 5u);
    EXPECT_EQ(tree[0].items[1].userData, 1002u);
    // Wrap was chosen twice, so its check went on and off again.
    EXPECT_FALSE(tree[0].items[1].checked);
    EXPECT_TRUE(tree[0].items[3].separator);
}

TEST_F(Menus, TheDriverRefusesWhatAUserCouldNotChoose)
{
    // Each case blocks the Open item at a different level, from the item itself up to the
    // application, and restores it for the next one.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* reason;
    } cases[] = {
        {"item", [&] { SetAttrs(open, MUIA_Menuitem_Enabled, FALSE); },
         [&] { SetAttrs(open, MUIA_Menuitem_Enabled, TRUE); }, "the menu item is disabled"},
        {"menu", [&] { SetAttrs(project, MUIA_Menu_Enabled, FALSE); },
         [&] { SetAttrs(project, MUIA_Menu_Enabled, TRUE); }, "the menu is disabled"},
        {"strip", [&] { SetAttrs(strip, MUIA_Menustrip_Enabled, FALSE); },
         [&] { SetAttrs(strip, MUIA_Menustrip_Enabled, TRUE); }, "the menu strip is disabled"},
        {"window", [&] { SetAttrs(win, MUIA_Window_Open, FALSE); }, [&] { SetAttrs(win, MUIA_Window_Open, TRUE); },
         "the application has no open window"},
        {"sleep", [&] { SetAttrs(app, MUIA_Application_Sleep, TRUE); },
         [&] { SetAttrs(app, MUIA_Application_Sleep, FALSE); }, "the application sleeps"},
    };
    for (const Case& c : cases) {
        c.arrange();
        // The same enabled item is chosen in each round, so the reason can only come from what
        // arrange changed.
        const sim::Result r = driver.chooseMenu(app, 1001);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        c.undo();
    }
    EXPECT_FALSE(driver.chooseMenu(app, {"Project", ""}));  // the separator
    // No item in the strip carries this id.
    EXPECT_FALSE(driver.chooseMenu(app, 4711));
    EXPECT_TRUE(driver.takeReturnIds(app).empty());
    // The trigger is still 0, so none of the refused choices reached the item.
    EXPECT_EQ(get(open, MUIA_Menuitem_Trigger), 0u);
}

TEST_F(Menus, APopupMenuIsAnsweredFromTheQueue)
{
    Object* copy = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Copy", MUIA_UserData, 11);
    Object* pinned = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Pinned", MUIA_UserData, 12,
                                   MUIA_Menuitem_Checkit, TRUE, MUIA_Menuitem_Toggle, TRUE);
    Object* off = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Off", MUIA_UserData, 13, MUIA_Menuitem_Enabled,
                                FALSE);
    Object* red = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "\033P[F01010]Dis_card", MUIA_UserData, 14);
    Object* popup = MUI_NewObject(MUIC_Menustrip, MUIA_Family_Child,
                                  MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Ctx", MUIA_Family_Child, copy,
                                                MUIA_Family_Child, pinned, MUIA_Family_Child, off,
                                                MUIA_Family_Child, red));
    const size_t before = inspector.popups().size();
    // Answers are used up in this order, one for each pop-up call below. They name an item by id
    // or by title, or stand for closing the menu without a choice.
    driver.answerPopup(12);
    driver.answerPopup("Copy");
    driver.answerPopupNone();
    driver.answerPopup("Off");
    driver.answerPopup(99);
    driver.answerPopup("Discard");  // as shown: no pen code, no key mark
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 12u);
    // The choice flips a toggle item in a pop-up menu just as it does in the strip.
    EXPECT_EQ(get(pinned, MUIA_Menuitem_Checked), 1u);
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 11u);
    // Closing without a choice also gives 0, but it is a proper answer and records no error,
    // unlike the zeros that follow.
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 0u);
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 0u);  // disabled
    EXPECT_TRUE(sim::expectError("popup"));
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 0u);  // missing
    EXPECT_TRUE(sim::expectError("popup"));
    // The two unusable answers were taken from the queue as well, so this call gets the one for
    // the Discard item.
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 14u);
    EXPECT_EQ(DoMethod(popup, MUIM_Menustrip_Popup, win, 0, 10, 20), 0u);  // nothing queued
    EXPECT_TRUE(sim::expectError("popup"));
    // No return id is queued for a pop-up choice.
    EXPECT_TRUE(driver.takeReturnIds(app).empty());

    // Six answers were queued and seven calls made; the calls that failed are recorded too.
    ASSERT_EQ(inspector.popups().size(), before + 7);
    // The record of the second call, the one answered with Copy. It shows Pinned checked because
    // the first call had already flipped it.
    const sim::PopupRecord& second = inspector.popups()[before + 1];
    ASSERT_EQ(second.items.size(), 4u);
    EXPECT_EQ(second.items[1].title, "Pinned");
    EXPECT_TRUE(second.items[1].checked);  // as at the call
    EXPECT_FALSE(second.items[2].enabled);
    EXPECT_EQ(second.result, 11u);
    // The pop-up strip was not given to any application, so the test disposes of it itself.
    MUI_DisposeObject(popup);
}

}  // namespace
