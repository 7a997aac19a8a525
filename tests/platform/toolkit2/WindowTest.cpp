/*
 * Checks how a MUI window opens, closes, changes its root and tracks its active object. Trees
 * built from the spy classes write their set-up, show, hide and clean-up calls to the static
 * ProtocolSpy log, and the tests compare that log with the exact order expected. The log is
 * shared, so it is cleared when the spy classes are made and again before a later phase is
 * compared. Objects of the spy classes have to be disposed inside the test, before the classes are
 * deleted; the fixture's teardown would come too late.
 */
#include <gtest/gtest.h>

#include "Toolkit2Fixture.h"

namespace {

using Windows = Toolkit2Test;

// Owns one Group and one Text subclass that both use ProtocolSpy::dispatcher, and resets the
// static spy state for a new test. MUIA_UserData is an index into the names set here, so 0 logs as
// "root" and 5 as "pages". Declare it before the objects made from it and dispose them before it
// leaves scope, because its destructor deletes their classes.
class SpyClasses {
public:
    SpyClasses()
    {
        group = MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, 0, reinterpret_cast<const void*>(ProtocolSpy::dispatcher));
        text = MUI_CreateCustomClass(nullptr, MUIC_Text, nullptr, 0, reinterpret_cast<const void*>(ProtocolSpy::dispatcher));
        ProtocolSpy::log.clear();
        ProtocolSpy::appDuringCleanup.clear();
        ProtocolSpy::names = {"root", "a", "b", "page0", "page1", "pages"};
    }
    ~SpyClasses()
    {
        MUI_DeleteCustomClass(text);
        MUI_DeleteCustomClass(group);
    }
    struct MUI_CustomClass* group;
    struct MUI_CustomClass* text;
};

TEST_F(Windows, OpenAndCloseRunTheProtocolOverTheWholeTree)
{
    {
        SpyClasses spy;
        Object* a = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 1, MUIA_CycleChain, 1);
        Object* hidden = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 2, MUIA_ShowMe, FALSE);
        Object* page0 = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 3);
        Object* page1 = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 4);
        Object* pages = NewObject(spy.group->mcc_Class, nullptr, MUIA_UserData, 5, MUIA_Group_PageMode, TRUE,
                                  MUIA_Group_Child, page0, MUIA_Group_Child, page1);
        Object* root = NewObject(spy.group->mcc_Class, nullptr, MUIA_UserData, 0, MUIA_Group_Child, a,
                                 MUIA_Group_Child, hidden, MUIA_Group_Child, pages);
        Object* win = nullptr;
        Object* app = appWith(root, &win);

        std::vector<IPTR> opens;
        // The lambda captures nothing, as a plain function pointer is needed, so it reaches the
        // vector through h_Data. The hook is static while the vector is local, hence the
        // assignment on every run after the initialiser.
        static struct Hook record = {{}, HookEntry,
                                     [](struct Hook* h, APTR, APTR msg) -> IPTR {
                                         static_cast<std::vector<IPTR>*>(h->h_Data)->push_back(
                                             *static_cast<IPTR*>(msg));
                                         return 0;
                                     },
                                     nullptr};
        record.h_Data = &opens;
        // The 3 counts the arguments that follow it: the method, the hook and the placeholder that
        // is replaced by the attribute's new value.
        DoMethod(win, MUIM_Notify, MUIA_Window_Open, MUIV_EveryTime, win, 3, MUIM_CallHook, &record, MUIV_TriggerValue);

        // Before opening there is no window behind the object; the same query is made again after
        // closing to see the link gone.
        EXPECT_EQ(get(a, MUIA_Window), 0u);
        SetAttrs(win, MUIA_Window_Open, TRUE);
        ASSERT_EQ(get(win, MUIA_Window_Open), 1u);
        EXPECT_NE(get(a, MUIA_Window), 0u);
        EXPECT_EQ(_app(a), app);
        EXPECT_EQ(_windowobject(a), win);
        // Root first, each group's children after its own set-up; hidden
        // objects and inactive pages are set up too, but only visible ones
        // are shown.
        EXPECT_EQ(ProtocolSpy::log, (std::vector<std::string>{"setup root", "setup a", "setup b", "setup pages",
                                                               "setup page0", "setup page1", "show root", "show a",
                                                               "show pages", "show page0"}));
        SetAttrs(win, MUIA_Window_ActiveObject, a);
        // Drops the opening entries and the "active a" entry that the line above caused, so the
        // next comparison covers the closing alone.
        ProtocolSpy::log.clear();

        SetAttrs(win, MUIA_Window_Open, TRUE);  // already open: nothing, no notification
        SetAttrs(win, MUIA_Window_Open, FALSE);
        EXPECT_EQ(get(win, MUIA_Window_Open), 0u);
        EXPECT_EQ(get(win, MUIA_Window_ActiveObject), 0u);
        // The object goes inactive first, then everything shown is hidden, then everything set up
        // is cleaned up, children before their group. "b" and "page1" were set up but never shown,
        // so they appear only in the clean-up part.
        EXPECT_EQ(ProtocolSpy::log,
                  (std::vector<std::string>{"inactive a", "hide a", "hide page0", "hide pages", "hide root",
                                            "cleanup a", "cleanup b", "cleanup page0", "cleanup page1",
                                            "cleanup pages", "cleanup root"}));
        // Each class's cleanup still saw the render information.
        EXPECT_EQ(ProtocolSpy::appDuringCleanup, std::vector<bool>(6, true));
        EXPECT_EQ(_app(a), nullptr);
        EXPECT_EQ(get(a, MUIA_Window), 0u);
        // One entry for the opening and one for the closing; setting the open window to TRUE again
        // added none.
        EXPECT_EQ(opens, (std::vector<IPTR>{1, 0}));
        // Disposing here and emptying the list keeps teardown from disposing the application a
        // second time, and it happens while the spy classes still exist.
        MUI_DisposeObject(app);
        apps.clear();
    }
}

// A group taken out of an open window with the active object inside it:
// the object goes inactive and the window holds no pointer to it, so that
// disposing it leaves nothing for the window to call.
TEST_F(Windows, RemovingTheActiveObjectsGroupLeavesTheWindowWithoutOne)
{
    SpyClasses spy;
    Object* a = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 1);
    Object* pages = NewObject(spy.group->mcc_Class, nullptr, MUIA_UserData, 5, MUIA_Group_Child, a);
    Object* b = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 2);
    Object* root = NewObject(spy.group->mcc_Class, nullptr, MUIA_UserData, 0, MUIA_Group_Child, pages,
                             MUIA_Group_Child, b);
    Object* win = nullptr;
    Object* app = appWith(root, &win);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    SetAttrs(win, MUIA_Window_ActiveObject, a);

    // Removing a sibling must leave the active object alone; this is the control case for the
    // removal of its own group below.
    DoMethod(root, MUIM_Family_Remove, b);  // not the active one's
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(a));
    // With the log emptied, its front entry is the first thing the removal does, which has to be
    // the deactivation.
    ProtocolSpy::log.clear();
    DoMethod(root, MUIM_Family_Remove, pages);
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), 0u);
    ASSERT_FALSE(ProtocolSpy::log.empty());
    EXPECT_EQ(ProtocolSpy::log.front(), "inactive a");
    // Removed children no longer belong to the application's tree, so they are disposed by hand.
    // The group takes "a" with it.
    MUI_DisposeObject(pages);
    MUI_DisposeObject(b);
    SetAttrs(win, MUIA_Window_Open, FALSE);
    MUI_DisposeObject(app);
    apps.clear();
}

TEST_F(Windows, ANullRootOrNoApplicationKeepsTheWindowClosed)
{
    // Without a root object the window is not created at all, whereas one without an application
    // is created but refuses to open.
    EXPECT_EQ(MUI_NewObject(MUIC_Window, MUIA_Window_Title, "no root"), nullptr);

    Object* lonely = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Group));
    SetAttrs(lonely, MUIA_Window_Open, TRUE);
    EXPECT_EQ(get(lonely, MUIA_Window_Open), 0u);
    MUI_DisposeObject(lonely);
}

TEST_F(Windows, AFailedSetupCleansUpWhatWasSetUpAndStaysClosed)
{
    SpyClasses spy;
    Object* a = NewObject(spy.text->mcc_Class, nullptr, MUIA_UserData, 1);
    Object* refusing = MUI_NewObject(MUIC_Rectangle);
    Object* root = NewObject(spy.group->mcc_Class, nullptr, MUIA_UserData, 0, MUIA_Group_Child, a,
                             MUIA_Group_Child, refusing);
    Object* win = nullptr;
    appWith(root, &win);
    // The failure is armed for one set-up only, so the second opening further down succeeds with
    // the same tree.
    driver.failNext("setup", MUIC_Rectangle);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    // A refused opening shows up only in the attribute, which reads 0 after being set to TRUE. The
    // spy logs "setup root" before it calls the superclass, so that entry appears even though the
    // root's set-up then fails.
    EXPECT_EQ(get(win, MUIA_Window_Open), 0u);
    // The root's own set-up failed, so only its child is cleaned up.
    EXPECT_EQ(ProtocolSpy::log, (std::vector<std::string>{"setup root", "setup a", "cleanup a"}));
    EXPECT_EQ(_app(root), nullptr);
    // The next opening works.
    SetAttrs(win, MUIA_Window_Open, TRUE);
    EXPECT_EQ(get(win, MUIA_Window_Open), 1u);
    // The application pointer was not kept, so it is fetched from the fixture's list; it has to go
    // before the spy classes do.
    MUI_DisposeObject(apps.front());
    apps.clear();
}

TEST_F(Windows, CloseRequestOnlyNotifiesAndActiveObjectFollowsTheCycleChain)
{
    Object* first = button("_One");
    Object* skipped = button("_Off");
    Object* second = button("_Two");
    // The middle button gets no MUIA_CycleChain, so stepping to the next object passes over it.
    SetAttrs(first, MUIA_CycleChain, 1);
    SetAttrs(second, MUIA_CycleChain, 1);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, first, MUIA_Group_Child, skipped, MUIA_Group_Child,
                                 second);
    Object* win = nullptr;
    appWith(root, &win);
    SetAttrs(win, MUIA_Window_Open, TRUE);

    LONG requests = 0;
    // Writes 7 into the local variable when a close is requested. Resetting it to 0 between the
    // two requests proves that the second one notified as well.
    DoMethod(win, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, win, 3, MUIM_WriteLong, 7, &requests);
    ASSERT_TRUE(driver.closeWindow(win));
    EXPECT_EQ(requests, 7);
    requests = 0;
    ASSERT_TRUE(driver.closeWindow(win));  // an event: fires every time
    EXPECT_EQ(requests, 7);
    // The close request leaves the window open; closing is up to whoever listens to the
    // notification.
    EXPECT_EQ(get(win, MUIA_Window_Open), 1u);

    SetAttrs(win, MUIA_Window_ActiveObject, MUIV_Window_ActiveObject_Next);
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(first));
    SetAttrs(win, MUIA_Window_ActiveObject, MUIV_Window_ActiveObject_Next);
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(second));
    SetAttrs(win, MUIA_Window_ActiveObject, MUIV_Window_ActiveObject_Next);  // wraps
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(first));
    // One chained button is disabled, the other hidden, and the third was never in the chain, so
    // no candidate is left and the active object becomes null.
    SetAttrs(first, MUIA_Disabled, TRUE);
    SetAttrs(second, MUIA_ShowMe, FALSE);
    SetAttrs(win, MUIA_Window_ActiveObject, MUIV_Window_ActiveObject_Next);  // nothing reachable
    EXPECT_EQ(get(win, MUIA_Window_ActiveObject), 0u);
}

TEST_F(Windows, TheRootChangesOnlyWhileClosed)
{
    Object* oldRoot = MUI_NewObject(MUIC_Group);
    Object* newRoot = MUI_NewObject(MUIC_Group);
    Object* win = nullptr;
    appWith(oldRoot, &win);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    // While the window is open the change is ignored and the old root stays; the same call takes
    // effect after closing.
    SetAttrs(win, MUIA_Window_RootObject, newRoot);
    EXPECT_EQ(get(win, MUIA_Window_RootObject), reinterpret_cast<IPTR>(oldRoot));
    SetAttrs(win, MUIA_Window_Open, FALSE);
    SetAttrs(win, MUIA_Window_RootObject, newRoot);
    EXPECT_EQ(get(win, MUIA_Window_RootObject), reinterpret_cast<IPTR>(newRoot));
    // The old root is detached, not disposed.
    EXPECT_FALSE(inspector.disposed(oldRoot));
    EXPECT_EQ(get(oldRoot, MUIA_Parent), 0u);
    // The detached root has no parent left to dispose it, so the test does. The new root now
    // belongs to the window and goes with the application.
    MUI_DisposeObject(oldRoot);
}

}  // namespace
