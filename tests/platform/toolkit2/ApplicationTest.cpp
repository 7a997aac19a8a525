/*
 * Checks the application object: its queue of return ids, nested sleep, timers on a virtual clock,
 * its windows and menu strip, and the records of About, Load and Save. The tests act as the
 * program through DoMethod and SetAttrs and as the user through driver, then read the outcome from
 * attributes or from inspector. The timer test brings its own class, whose handler is added and
 * removed as the window opens and closes. Misuse is recorded as an error, which the test that
 * provoked it takes from the list.
 */
#include <gtest/gtest.h>

#include <exec/lists.h>

#include "Toolkit2Fixture.h"

namespace {

using Applications = Toolkit2Test;

TEST_F(Applications, NewInputReturnsIdsInOrderAndSignalsWhilePending)
{
    Object* app = appWith(MUI_NewObject(MUIC_Group));
    DoMethod(app, MUIM_Application_ReturnID, 1001);
    DoMethod(app, MUIM_Application_ReturnID, MUIV_Application_ReturnID_Quit);
    // A value that neither outcome leaves behind, so the 0 found below must have been written by
    // the call.
    ULONG signals = 0xdead;
    EXPECT_EQ(DoMethod(app, MUIM_Application_NewInput, &signals), 1001u);
    EXPECT_EQ(signals, 0u);  // more is pending: call again at once
    // The cast compares 32 bits only, so the quit id matches whether or not it was sign-extended
    // where IPTR is wider than ULONG.
    EXPECT_EQ(static_cast<ULONG>(DoMethod(app, MUIM_Application_NewInput, &signals)), 0xFFFFFFFFu);
    EXPECT_NE(signals, 0u);  // nothing left: wait for the application's signal
    // An empty queue also answers 0, so an id of 0 could not be told from no id.
    EXPECT_EQ(DoMethod(app, MUIM_Application_NewInput, &signals), 0u);

    DoMethod(app, MUIM_Application_ReturnID, 1002);
    DoMethod(app, MUIM_Application_ReturnID, 1003);
    // Takes all pending ids in the order they were queued, which leaves nothing for the next call.
    EXPECT_EQ(driver.takeReturnIds(app), (std::vector<ULONG>{1002, 1003}));
    EXPECT_TRUE(driver.takeReturnIds().empty());
}

TEST_F(Applications, SleepNestsAndRefusesUserActions)
{
    Object* ok = button("_Ok");
    Object* win = nullptr;
    Object* app = appWith(MUI_NewObject(MUIC_Group, MUIA_Group_Child, ok), &win);
    SetAttrs(win, MUIA_Window_Open, TRUE);

    // Sleep is counted: TRUE, TRUE, FALSE goes 1, 2, 1, so the application still sleeps and the
    // user's actions are refused.
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    EXPECT_EQ(get(app, MUIA_Application_Sleep), 1u);
    EXPECT_EQ(driver.click(ok).reason, "the application sleeps");
    EXPECT_EQ(driver.closeWindow(win).reason, "the application sleeps");
    // The program's own calls still work.
    SetAttrs(ok, MUIA_Selected, TRUE);
    EXPECT_EQ(get(ok, MUIA_Selected), 1u);

    // The second FALSE matches the second TRUE and brings the count to 0, which lets the click
    // through.
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    EXPECT_EQ(get(app, MUIA_Application_Sleep), 0u);
    EXPECT_TRUE(driver.click(ok));
    // The surplus wake-up is recorded and the count stays at 0.
    SetAttrs(app, MUIA_Application_Sleep, FALSE);  // below zero
    EXPECT_TRUE(sim::expectError("handler"));
    EXPECT_EQ(get(app, MUIA_Application_Sleep), 0u);
}

// A timer object: adds its handler in Setup and removes it in Cleanup,
// after the superclass's cleanup, when only _app() still knows the
// application.
struct TimerSpy {
    // The method named in the handler node; it arrives at the object once for each interval that
    // passes.
    static constexpr ULONG Tick = 0x80E0FE01;
    struct Data {
        // The same address is passed when the handler is added and when it is removed, so the node
        // lives in the object's own data and not in a local variable.
        struct MUI_InputHandlerNode node;
        // Starts at 0 with the zeroed instance data and is not reset by a later Setup.
        int ticks;
    };
    // Must be set before ticks() is called, which needs the class to find the instance data.
    static inline struct MUI_CustomClass* mcc = nullptr;

    static IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
    {
        // Meaningful only for an existing object; OM_NEW takes the default branch, which does not
        // use it.
        auto* d = static_cast<Data*>(INST_DATA(cl, obj));
        switch (msg->MethodID) {
        case MUIM_Setup:
            // If the superclass cannot set up, the method ends before the handler is added, so no
            // node is left behind without a matching Cleanup.
            if (!DoSuperMethodA(cl, obj, msg)) {
                return FALSE;
            }
            d->node.ihn_Object = obj;
            d->node.ihn_millis = 100;
            d->node.ihn_Flags = MUIIHNF_TIMER;
            d->node.ihn_Method = Tick;
            // The node is filled in completely before it is handed over, since the interval and
            // the method are taken from it.
            DoMethod(_app(obj), MUIM_Application_AddInputHandler, &d->node);
            return TRUE;
        case MUIM_Cleanup: {
            // The superclass's result is kept across the removal, so that the caller gets it
            // unchanged.
            const IPTR result = DoSuperMethodA(cl, obj, msg);
            DoMethod(_app(obj), MUIM_Application_RemInputHandler, &d->node);
            return result;
        }
        case Tick:
            ++d->ticks;
            return 0;
        default:
            return DoSuperMethodA(cl, obj, msg);
        }
    }
    static int ticks(Object* obj) { return static_cast<Data*>(INST_DATA(mcc->mcc_Class, obj))->ticks; }
};

TEST_F(Applications, TimersTickOnTheVirtualClockAndAreRemovedAtCleanup)
{
    TimerSpy::mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(TimerSpy::Data),
                                          reinterpret_cast<const void*>(TimerSpy::dispatcher));
    Object* timer = NewObject(TimerSpy::mcc->mcc_Class, nullptr, TAG_DONE);
    Object* win = nullptr;
    Object* app = appWith(MUI_NewObject(MUIC_Group, MUIA_Group_Child, timer), &win);
    // Opening the window sends MUIM_Setup down its tree, and only then does the application have a
    // timer.
    SetAttrs(win, MUIA_Window_Open, TRUE);
    ASSERT_EQ(inspector.timers(app).size(), 1u);

    driver.advance(99);
    EXPECT_EQ(TimerSpy::ticks(timer), 0);  // the first tick comes one interval after the add
    driver.advance(1);
    EXPECT_EQ(TimerSpy::ticks(timer), 1);
    // The clock goes from 100 to 350: ticks at 200 and 300 make three, and 50 of the next interval
    // have passed.
    driver.advance(250);
    EXPECT_EQ(TimerSpy::ticks(timer), 3);
    SetAttrs(app, MUIA_Application_Sleep, TRUE);  // ticks go on while asleep
    // The clock reaches 400, which completes the interval begun before the sleep and gives the
    // fourth tick.
    driver.advance(50);
    EXPECT_EQ(TimerSpy::ticks(timer), 4);
    SetAttrs(app, MUIA_Application_Sleep, FALSE);

    // Closing the window sends MUIM_Cleanup, so the handler goes while the object itself lives on.
    SetAttrs(win, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(inspector.timers(app).empty());
    driver.advance(1000);
    EXPECT_EQ(TimerSpy::ticks(timer), 4);

    // Misuse is recorded.
    struct MUI_InputHandlerNode node = {};
    node.ihn_Object = timer;
    node.ihn_millis = 10;
    node.ihn_Method = TimerSpy::Tick;
    // This node was never added, so removing it is the first misuse.
    DoMethod(app, MUIM_Application_RemInputHandler, &node);
    EXPECT_TRUE(sim::expectError("handler"));
    DoMethod(app, MUIM_Application_AddInputHandler, &node);
    // The first add is valid and the second is refused, so the single removal below is enough to
    // take the node out.
    DoMethod(app, MUIM_Application_AddInputHandler, &node);
    EXPECT_TRUE(sim::expectError("handler"));
    DoMethod(app, MUIM_Application_RemInputHandler, &node);

    // A tick that reaches a disposed object is recorded, not run.
    Object* gone = MUI_NewObject(MUIC_Rectangle);
    node.ihn_Object = gone;
    DoMethod(app, MUIM_Application_AddInputHandler, &node);
    MUI_DisposeObject(gone);
    // The node is still in the application's list and falls due after its 10 milliseconds, when
    // its object is already gone.
    driver.advance(10);
    EXPECT_TRUE(sim::expectError("use-after-dispose"));
    // Disposing of the object did not take the handler out, and the node is a local variable, so
    // it is removed by hand.
    DoMethod(app, MUIM_Application_RemInputHandler, &node);

    // Disposing of the application takes the timer object with it; the class deletion below would
    // fail while an instance is alive.
    MUI_DisposeObject(app);
    apps.clear();
    EXPECT_TRUE(MUI_DeleteCustomClass(TimerSpy::mcc));
}

TEST_F(Applications, WindowListFindUDataAndDisposal)
{
    // This group and the menu item further down share the value 7, so the order of the search
    // decides which one is found.
    Object* root1 = MUI_NewObject(MUIC_Group, MUIA_UserData, 7);
    Object* w1 = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root1);
    Object* w2 = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Group));
    Object* item = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Item", MUIA_UserData, 7);
    Object* strip = MUI_NewObject(MUIC_Menustrip, MUIA_Family_Child,
                                  MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Menu", MUIA_Family_Child, item));
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Menustrip, strip, MUIA_Application_Window, w1,
                                MUIA_Application_Window, w2);
    ASSERT_NE(app, nullptr);

    auto* list = reinterpret_cast<struct List*>(get(app, MUIA_Application_WindowList));
    std::vector<Object*> walked;
    // NextObject moves state on by itself; it has to start at the first node of the list, and a
    // null result ends the walk.
    APTR state = list->lh_Head;
    while (Object* o = static_cast<Object*>(NextObject(&state))) {
        walked.push_back(o);
    }
    EXPECT_EQ(walked, (std::vector<Object*>{w1, w2}));
    EXPECT_EQ(inspector.windows(app), walked);
    EXPECT_EQ(get(item, MUIA_ApplicationObject), reinterpret_cast<IPTR>(app));
    // Windows first, in list order, then the menu strip.
    EXPECT_EQ(DoMethod(app, MUIM_FindUData, 7), reinterpret_cast<IPTR>(root1));
    // Started at the strip, the same search does not see the windows and finds the item.
    EXPECT_EQ(DoMethod(strip, MUIM_FindUData, 7), reinterpret_cast<IPTR>(item));

    // One window is left open so that the disposal is tried on an open and a closed one.
    SetAttrs(w2, MUIA_Window_Open, TRUE);
    MUI_DisposeObject(app);
    for (Object* o : {w1, w2, strip, item}) {
        EXPECT_TRUE(inspector.disposed(o));
    }
    // A NULL window fails the creation and disposes the windows given.
    Object* given = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Group));
    EXPECT_EQ(MUI_NewObject(MUIC_Application, MUIA_Application_Window, given, MUIA_Application_Window, nullptr),
              nullptr);
    EXPECT_TRUE(inspector.disposed(given));
}

TEST_F(Applications, AboutShowsTheToolkitsRequesterLoadAndSaveAreLogged)
{
    Object* win = nullptr;
    Object* app = appWith(MUI_NewObject(MUIC_Group), &win);
    // The logs may already hold entries, so the checks below count from these sizes.
    const size_t journal = inspector.appJournal().size();
    const size_t about = inspector.aboutLog().size();
    const size_t requesters = inspector.requesters().size();
    DoMethod(app, MUIM_Application_Load, -1);
    // The answer is queued before the request, because the requester is already answered when the
    // next call returns. The temporary Driver is gone by then, so the queue does not depend on it.
    sim::Driver().answerRequester("OK");
    DoMethod(app, MUIM_Application_AboutMUI, win);
    ASSERT_EQ(inspector.requesters().size(), requesters + 1);
    // A reference into the log, to be used before another requester is recorded.
    const sim::RequesterRecord& shown = inspector.requesters().back();
    EXPECT_TRUE(shown.answered);
    EXPECT_EQ(shown.window, win);
    EXPECT_EQ(shown.title, "About MUI");
    EXPECT_EQ(shown.gadgets, std::vector<std::string>{"_OK"});
    EXPECT_EQ(sim::Inspector::plainText(shown.body),
              "MUI\nthe object-oriented user interface toolkit\nmuimaster.library 20 (the stand-in on this host)");
    DoMethod(app, MUIM_Application_Save, -1);
    // Load and Save add one entry each; About adds none here and goes to its own log.
    ASSERT_EQ(inspector.appJournal().size(), journal + 2);
    EXPECT_EQ(inspector.appJournal()[journal].call, "Load");
    EXPECT_EQ(inspector.appJournal()[journal + 1].call, "Save");
    ASSERT_EQ(inspector.aboutLog().size(), about + 1);
    EXPECT_EQ(inspector.aboutLog().back().window, win);
}

}  // namespace
