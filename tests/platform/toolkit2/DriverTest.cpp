/*
 * Checks what the driver does in the user's place and what it refuses. SetUp opens a window
 * holding a button, a checkmark, a string and a plain text, so that each test starts with objects
 * a user could reach. The watch helper attaches a notification that appends an attribute's new
 * values to a vector owned by the fixture. Tests compare that vector with the expected sequence,
 * or find it empty after refused actions.
 */
#include <gtest/gtest.h>

#include "Toolkit2Fixture.h"

namespace {

class Driving : public Toolkit2Test {
protected:
    void SetUp() override
    {
        Toolkit2Test::SetUp();
        ok = button("_Ok");
        check = MUI_MakeObject(MUIO_Checkmark, nullptr);
        field = MUI_NewObject(MUIC_String, MUIA_String_Contents, "ab");
        label = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "plain");
        // The controls sit one level below the root group, so a test can hide or disable an
        // ancestor that is not the window's root object.
        inner = MUI_NewObject(MUIC_Group, MUIA_Group_Child, ok, MUIA_Group_Child, check, MUIA_Group_Child, field,
                              MUIA_Group_Child, label);
        app = appWith(MUI_NewObject(MUIC_Group, MUIA_Group_Child, inner), &win);
        SetAttrs(win, MUIA_Window_Open, TRUE);
    }

    // Records every value an attribute of obj takes, with notification.
    std::vector<IPTR>& watch(Object* obj, ULONG attr)
    {
        // Static, because the notifications keep its address. It holds no data of its own, so all
        // watches can share it.
        static struct Hook hook = {{}, HookEntry,
                                   [](struct Hook*, APTR, APTR msg) -> IPTR {
                                       // The message holds the parameters that follow the hook in
                                       // the notification: first the vector, then the value.
                                       auto** words = static_cast<IPTR**>(msg);
                                       reinterpret_cast<std::vector<IPTR>*>(words[0])->push_back(
                                           reinterpret_cast<IPTR>(words[1]));
                                       return 0;
                                   },
                                   nullptr};
        // The notification keeps the vector's address. Holding it by unique_ptr leaves that
        // address unchanged when seen grows for a further watch.
        seen.emplace_back(std::make_unique<std::vector<IPTR>>());
        // The 4 counts the method, the hook, the vector and MUIV_TriggerValue, which is replaced
        // by the attribute's new value when the notification fires.
        DoMethod(obj, MUIM_Notify, attr, MUIV_EveryTime, obj, 4, MUIM_CallHook, &hook, seen.back().get(),
                 MUIV_TriggerValue);
        return *seen.back();
    }

    Object *ok, *check, *field, *label, *inner, *app, *win = nullptr;
    std::vector<std::unique_ptr<std::vector<IPTR>>> seen;
};

TEST_F(Driving, ClickPressReleaseAndTypeFollowTheInputModes)
{
    auto& pressed = watch(ok, MUIA_Pressed);
    ASSERT_TRUE(driver.press(ok));
    EXPECT_EQ(pressed, (std::vector<IPTR>{1}));  // a press alone is no click
    ASSERT_TRUE(driver.release(ok));
    EXPECT_EQ(pressed, (std::vector<IPTR>{1, 0}));
    EXPECT_FALSE(driver.release(ok));  // not pressed
    ASSERT_TRUE(driver.click(ok));
    // The click adds one press and one release; the refused release before it added nothing.
    EXPECT_EQ(pressed, (std::vector<IPTR>{1, 0, 1, 0}));
    // A plain button does not latch, unlike the checkmark below, which flips with each click.
    EXPECT_EQ(get(ok, MUIA_Selected), 0u);

    ASSERT_TRUE(driver.click(check));
    EXPECT_EQ(get(check, MUIA_Selected), 1u);
    ASSERT_TRUE(driver.click(check));
    EXPECT_EQ(get(check, MUIA_Selected), 0u);
    EXPECT_EQ(driver.click(label).reason, "the object is not clickable");

    auto& contents = watch(field, MUIA_String_Contents);
    ASSERT_TRUE(driver.type(field, "cd"));
    ASSERT_EQ(contents.size(), 2u);  // one set per character
    EXPECT_STREQ(reinterpret_cast<const char*>(get(field, MUIA_String_Contents)), "abcd");
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(field));
    ASSERT_TRUE(driver.setText(field, "x"));
    // Two sets came from typing two characters; replacing the whole text adds just one.
    EXPECT_EQ(contents.size(), 3u);
    EXPECT_FALSE(driver.type(label, "no"));

    static const char* entries[] = {"one", "two", nullptr};
    Object* cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, entries);
    // Added while the window is open, so the new child must become clickable without reopening it.
    DoMethod(inner, MUIM_Family_AddTail, cycle);
    ASSERT_TRUE(driver.click(cycle));
    EXPECT_EQ(get(cycle, MUIA_Cycle_Active), 1u);
    // With two entries the active one goes from 0 to 1 and back to 0.
    ASSERT_TRUE(driver.click(cycle));  // wraps
    EXPECT_EQ(get(cycle, MUIA_Cycle_Active), 0u);

    ASSERT_TRUE(driver.focus(ok));
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(ok));
    ASSERT_TRUE(driver.click(field));  // a string click focuses it
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(field));
}

TEST_F(Driving, RefusesWhatAUserCouldNotReachAndChangesNothing)
{
    // Each case makes ok unreachable in one way and then undoes it, so that the next case has a
    // single cause and its reason is unambiguous.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* reason;
    } cases[] = {
        {"hidden object", [&] { SetAttrs(ok, MUIA_ShowMe, FALSE); }, [&] { SetAttrs(ok, MUIA_ShowMe, TRUE); },
         "the object is not visible"},
        {"hidden ancestor", [&] { SetAttrs(inner, MUIA_ShowMe, FALSE); },
         [&] { SetAttrs(inner, MUIA_ShowMe, TRUE); }, "the object is not visible"},
        {"disabled object", [&] { SetAttrs(ok, MUIA_Disabled, TRUE); }, [&] { SetAttrs(ok, MUIA_Disabled, FALSE); },
         "the object or an ancestor is disabled"},
        {"disabled ancestor", [&] { SetAttrs(inner, MUIA_Disabled, TRUE); },
         [&] { SetAttrs(inner, MUIA_Disabled, FALSE); }, "the object or an ancestor is disabled"},
        {"closed window", [&] { SetAttrs(win, MUIA_Window_Open, FALSE); },
         [&] { SetAttrs(win, MUIA_Window_Open, TRUE); }, "its window is closed"},
        {"sleeping application", [&] { SetAttrs(app, MUIA_Application_Sleep, TRUE); },
         [&] { SetAttrs(app, MUIA_Application_Sleep, FALSE); }, "the application sleeps"},
    };
    auto& pressed = watch(ok, MUIA_Pressed);
    for (const Case& c : cases) {
        c.arrange();
        // All three actions run while this list is built, before the first check; each must be
        // refused for the same reason.
        for (const sim::Result& r : {driver.click(ok), driver.press(ok), driver.focus(ok)}) {
            EXPECT_FALSE(r.ok) << c.what;
            EXPECT_EQ(r.reason, c.reason) << c.what;
        }
        c.undo();
    }
    EXPECT_TRUE(pressed.empty());
    // No refused click, press or focus moved the focus to the button.
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), 0u);

    SetAttrs(win, MUIA_Window_Open, FALSE);
    EXPECT_EQ(driver.closeWindow(win).reason, "its window is closed");
    // The window is closed here too, but the wrong kind of object is the reason given.
    EXPECT_EQ(driver.closeWindow(ok).reason, "the object is not a window");
}

}  // namespace
