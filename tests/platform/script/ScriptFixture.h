/*
 * Builds a live MUI application with a fixed set of gadgets and turns its event loop, so that a
 * script queued on a driver has something to act on. The constructor ties presses, double clicks,
 * cycle changes and close requests to return ids, which loop() collects in the order they arrive;
 * the Count button instead changes the status text directly. The timer reaches the ticker object
 * as a method call, and its dispatcher counts it in a variable that all Gui objects share.
 * ScriptTest clears the recorded errors before a test and looks for new ones after it.
 */
#pragma once

// A small application for scripted runs: one window with a button, a status
// text, a labelled field, lists, a cycle, a file pop-up, a page group with
// tabs and a hidden text, a menu, and a timer that counts its ticks. The
// loop is the program's: return ids collected, a Wait on the signals the
// input method leaves and on Ctrl-C.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <libraries/asl.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>
#include <standin/script.h>

namespace scripted {

constexpr ULONG IdGo = 1001;
constexpr ULONG IdSave = 1002;
constexpr ULONG IdDouble = 1003;
constexpr ULONG IdClose = 1004;
constexpr ULONG IdCycle = 1005;
constexpr ULONG IdCount = 77;  // a button found by its numeric user data
constexpr ULONG TickMethod = 0x80E0FE01UL;

// Packs four characters into one number, the first in the top byte: "MAIN" gives 0x4D41494E. The
// array size of 5 is four characters and the closing null, so a literal of another length does not
// compile. The UBYTE casts keep a character above 127 from spreading its sign into the higher
// bytes.
constexpr ULONG makeId(const char (&id)[5])
{
    return (ULONG(UBYTE(id[0])) << 24) | (ULONG(UBYTE(id[1])) << 16) | (ULONG(UBYTE(id[2])) << 8) | UBYTE(id[3]);
}

// A global because the dispatcher is a plain function that knows no Gui; the constructor sets it
// back to 0, so a count covers one Gui only.
inline int ticks = 0;

// Counts TickMethod calls; everything else goes to Text.mui.
inline IPTR tickerDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    if (msg->MethodID == TickMethod) {
        ++ticks;
        return 0;
    }
    return DoSuperMethodA(cl, obj, msg);
}

struct Gui {
    struct Library *muiBase = nullptr;
    struct MUI_CustomClass *tickerClass = nullptr;
    Object *app = nullptr;
    Object *window = nullptr;
    Object *status = nullptr;
    Object *field = nullptr;
    Object *list = nullptr;
    Object *marks = nullptr;
    Object *cycle = nullptr;
    Object *popasl = nullptr;
    Object *pages = nullptr;
    Object *ticker = nullptr;
    struct MUI_InputHandlerNode tick {};
    // The null ends the list. As a member the array outlives the cycle gadget, which the
    // destructor's body disposes of with the application.
    const char *cycleEntries[4] = {"One", "Two", "Three", nullptr};

    // extra: a second window of the application, opened after the first.
    explicit Gui(Object *extra = nullptr)
    {
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        ticks = 0;
        tickerClass = MUI_CreateCustomClass(nullptr, MUIC_Text, nullptr, 0, reinterpret_cast<APTR>(tickerDispatcher));
        ticker = static_cast<Object *>(NewObject(tickerClass->mcc_Class, nullptr, TAG_DONE));
        status = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Ready");
        Object *go = MUI_MakeObject(MUIO_Button, "_Go");
        Object *count = MUI_MakeObject(MUIO_Button, "Count");
        SetAttrs(count, MUIA_UserData, IdCount);
        Object *label = MUI_MakeObject(MUIO_Label, "Name:", 0);
        field = MUI_NewObject(MUIC_String, MUIA_UserData, makeId("FELD"));
        list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                             MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_UserData, makeId("LIST"));
        for (const char *row : {"alpha", "beta", "gamma"}) {
            DoMethod(list, MUIM_List_InsertSingle, row, MUIV_List_Insert_Bottom);
        }
        marks = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                              MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_MultiSelect,
                              MUIV_List_MultiSelect_Default, MUIA_UserData, makeId("MARK"));
        for (const char *row : {"one", "two", "three"}) {
            DoMethod(marks, MUIM_List_InsertSingle, row, MUIV_List_Insert_Bottom);
        }
        cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, cycleEntries, MUIA_UserData, makeId("CYCL"));
        Object *path = MUI_NewObject(MUIC_String);
        Object *pop = MUI_MakeObject(MUIO_PopButton, MUII_PopFile);
        popasl = MUI_NewObject(MUIC_Popasl, MUIA_Popstring_String, path, MUIA_Popstring_Button, pop,
                               ASLFR_TitleText, "Pick", MUIA_UserData, makeId("FILE"));
        Object *hidden = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Secret", MUIA_ShowMe, FALSE);
        Object *title = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "First"),
                                      MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Second"));
        // The title is the first child and serves as the row of tabs, so it is not counted as a
        // page: page 0 is "Page one", page 1 is "Page two".
        pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, title, MUIA_Group_Child,
                              MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Page one"), MUIA_Group_Child,
                              MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Page two"));
        Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, status, MUIA_Group_Child, go, MUIA_Group_Child,
                                     count, MUIA_Group_Child, label, MUIA_Group_Child, field, MUIA_Group_Child, list,
                                     MUIA_Group_Child, marks, MUIA_Group_Child, cycle, MUIA_Group_Child, popasl,
                                     MUIA_Group_Child, hidden, MUIA_Group_Child, pages, MUIA_Group_Child, ticker);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Main", MUIA_Window_ID, makeId("MAIN"),
                               MUIA_Window_RootObject, root);
        Object *strip = MUI_NewObject(
            MUIC_Menustrip, MUIA_Family_Child,
            MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Project", MUIA_Family_Child,
                          MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Save", MUIA_UserData, IdSave)));
        // Without an extra window the tag becomes TAG_IGNORE, so its null value is skipped and the
        // tags after it are still read.
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, extra ? MUIA_Application_Window : TAG_IGNORE,
                            extra, MUIA_Application_Menustrip, strip);
        // Pressed turning FALSE is the release of the button, so the id comes at the end of a
        // click. The number after the target counts the values that follow: 2 for a method and its
        // id, 3 for MUIM_Set with attribute and value.
        DoMethod(go, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, IdGo);
        DoMethod(count, MUIM_Notify, MUIA_Pressed, FALSE, status, 3, MUIM_Set, MUIA_Text_Contents, "Counted");
        DoMethod(list, MUIM_Notify, MUIA_List_DoubleClick, TRUE, app, 2, MUIM_Application_ReturnID, IdDouble);
        DoMethod(cycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, app, 2, MUIM_Application_ReturnID, IdCycle);
        DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, app, 2, MUIM_Application_ReturnID, IdClose);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        if (extra) {
            SetAttrs(extra, MUIA_Window_Open, TRUE);
        }
        // The node asks for TickMethod on the ticker every 100 milliseconds: 250 of them give two
        // ticks, at 100 and 200.
        tick.ihn_Object = ticker;
        tick.ihn_millis = 100;
        tick.ihn_Flags = MUIIHNF_TIMER;
        tick.ihn_Method = TickMethod;
        DoMethod(app, MUIM_Application_AddInputHandler, &tick);
    }

    // The order matters: the timer node is a member, so it leaves the application before it goes
    // away, and the class can be deleted only once its ticker object is disposed of. Disposing of
    // the application also frees its windows and their gadgets, the extra window included, so a
    // test must not free that itself.
    ~Gui()
    {
        if (app) {
            DoMethod(app, MUIM_Application_RemInputHandler, &tick);
            MUI_DisposeObject(app);
        }
        if (tickerClass) {
            MUI_DeleteCustomClass(tickerClass);
        }
        if (muiBase) {
            CloseLibrary(muiBase);
        }
    }

    // The program's loop: return ids are collected until quit; a Ctrl-C
    // ends it too. Gives "quit" or "break".
    std::string loop(std::vector<ULONG> &ids) const
    {
        ULONG signals = 0;
        for (;;) {
            const ULONG id = static_cast<ULONG>(DoMethod(app, MUIM_Application_NewInput, &signals));
            if (id == static_cast<ULONG>(MUIV_Application_ReturnID_Quit)) {
                return "quit";
            }
            if (id != 0) {
                ids.push_back(id);
            }
            // With an empty mask there is nothing to wait for yet, and NewInput is asked again at
            // once. Otherwise the signals that Wait returns go back to NewInput through the same
            // variable, which is how it learns what woke the program. Ctrl-C ends the loop even
            // when other signals came with it.
            if (signals != 0) {
                signals = Wait(signals | SIGBREAKF_CTRL_C);
                if (signals & SIGBREAKF_CTRL_C) {
                    return "break";
                }
            }
        }
    }
};

// Every test ends with an empty protocol-error list unless it took the
// errors it provoked; failed checks are cleared before each test.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::clearErrors();
        sim::clearFailedChecks();
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
    }
    void TearDown() override
    {
        if (muiBase) {
            CloseLibrary(muiBase);
        }
        // A Gui local to the test body is already gone here, so protocol errors made while it was
        // torn down count too. Failed checks are not looked at: a test that expects none has to
        // say so.
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    struct Library *muiBase = nullptr;  // for the toolkit calls a test makes outside a Gui

    sim::Driver driver;
    sim::Inspector inspector;
};

}  // namespace scripted
