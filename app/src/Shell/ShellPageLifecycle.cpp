// The page class's standard methods: creation and disposal, attributes, the
// window's set-up, showing, activation, the cursor's pixel position.

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <proto/utility.h>

#include "Completion.hpp"
#include "History.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"

namespace {

// The 1 counts the parameters that follow it, here the method ID alone, so the page's handler is
// not passed the new value and must read it from the terminal if it needs it.
void notifyPage(Object* terminal, ULONG attribute, Object* page, ULONG method) {
    DoMethod(terminal, MUIM_Notify, attribute, MUIV_EveryTime, page, 1, method);
}

}  // namespace

// Makes the two children first, then has the superclass build a horizontal group around them. Only
// after that is there an instance to fill in. The page also works without a console:
// MUIA_Page_Console defaults to 0 and the history is then left alone.
IPTR MUIPage_New(struct IClass* cl, Object* obj, Msg msg) {
    auto* caller = reinterpret_cast<struct opSet*>(msg);
    auto* console = reinterpret_cast<struct ConsoleUnit*>(GetTagData(MUIA_Page_Console, 0, caller->ops_AttrList));

    Object* terminal = MUI_NewObject(MUIC_PowerTerm, MUIA_Terminal_Setting24, 1, MUIA_Terminal_Mode, 4,
                                     MUIA_Terminal_Cooked, 1, MUIA_Terminal_SettingA3, 0, TAG_DONE);
    Object* scrollbar = MUI_NewObject(MUIC_Scrollbar, MUIA_Group_Horiz, FALSE, TAG_DONE);
    // A child that was not made goes to the group as null, which fails it
    // (and disposes the child that was made).
    struct TagItem tags[] = {
        {MUIA_Group_Horiz, TRUE},
        {MUIA_Group_HorizSpacing, 0},
        {MUIA_Group_Child, reinterpret_cast<IPTR>(terminal)},
        {MUIA_Group_Child, reinterpret_cast<IPTR>(scrollbar)},
        {TAG_DONE, 0},
    };
    // The superclass gets this list in place of the caller's, so apart from MUIA_Page_Console,
    // read above, the caller's creation tags have no effect.
    struct opSet own = {OM_NEW, tags, caller->ops_GInfo};
    auto* page = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&own)));
    if (!page) return 0;

    // During OM_NEW obj is not yet an instance; the instance data can be reached only through the
    // object the superclass returned.
    struct ShellPageData* data = dataOf(cl, page);
    data->terminal = terminal;
    data->scrollbar = scrollbar;
    data->console = console;
    // MUI calls handlers of higher priority first. The node is only filled in here; MUIPage_Setup
    // links it to the window.
    data->eventNode.ehn_Priority = 5;
    data->eventNode.ehn_Flags = MUI_EHF_GUIMODE;
    data->eventNode.ehn_Object = page;
    data->eventNode.ehn_Class = cl;
    // MUIPage_HandleEvent acts on IDCMP_RAWKEY alone and returns 0 for the other class.
    data->eventNode.ehn_Events = IDCMP_RAWKEY | IDCMP_CHANGEWINDOW;

    if (console) History_Init(console);

    notifyPage(terminal, MUIA_Terminal_InputCount, page, MUIM_Page_Input);
    notifyPage(terminal, MUIA_Terminal_ClickColumn, page, MUIM_Page_Click);
    notifyPage(terminal, MUIA_Terminal_Columns, page, MUIM_Page_TerminalResized);
    // A change of height alone must reach the shell too.
    notifyPage(terminal, MUIA_Terminal_Rows, page, MUIM_Page_TerminalResized);
    // Two parameters follow here: the method and MUIV_TriggerValue, which MUI replaces with the
    // value that triggered the notification.
    DoMethod(terminal, MUIM_Notify, MUIM_Terminal_Write, MUIV_EveryTime, page, 2, MUIM_Page_Ignore, MUIV_TriggerValue);

    MUIPage_SyncTerminalAttrs(cl, page, TRUE);
    return reinterpret_cast<IPTR>(page);
}

// The history, the completion cycle and the outstanding requests are ended while the instance data
// and children still exist. The superclass call comes last because it disposes the children and
// frees the object, after which data is invalid.
IPTR MUIPage_Dispose(struct IClass* cl, Object* obj, Msg msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    if (console) History_Free(console);
    DoMethod(obj, MUIM_Page_EndCompletion, 0);
    if (console) Completion_FreePool(console);
    MUIPage_ReleaseIo(cl, obj);
    // A late LINK_CLOSE_PAGE must not find the page again.
    if (console && console->page.load() == obj) console->page.store(nullptr);
    return DoSuperMethodA(cl, obj, msg);
}

// Brings colours and settings in line with the terminal's current mode. Modes 0, 1 and 3 share one
// colour pair with setting 28 off; mode 4 has its own pair with it on.
void MUIPage_SyncTerminalAttrs(struct IClass* cl, Object* page, BOOL initial) {
    struct ShellPageData* data = dataOf(cl, page);
    const LONG mode = static_cast<LONG>(MUIPage_GetAttr(data->terminal, MUIA_Terminal_Mode));
    const char* colours = nullptr;
    LONG setting28 = 0;
    switch (mode) {
        case 0:
        case 1:
        case 3: colours = "\033[37m\033[40m"; break;
        case 4:
            colours = "\033[31m\033[40m";
            setting28 = 1;
            break;
        // Mode 2, or one above 4, leaves both colours and settings as they are.
        default: return;
    }
    // The length is 10 because each of the two escape sequences is 5 bytes: ESC, the bracket, two
    // digits and m. On creation nothing is written, only the settings are made.
    if (!initial) DoMethod(page, MUIM_Terminal_Write, colours, 10);
    SetAttrs(data->terminal, MUIA_Terminal_ModeSetting2B, 1, TAG_DONE);
    SetAttrs(data->terminal, MUIA_Terminal_ModeSetting28, setting28, TAG_DONE);
}

IPTR MUIPage_Set(struct IClass* cl, Object* obj, Msg msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct TagItem* state = reinterpret_cast<struct opSet*>(msg)->ops_AttrList;
    while (struct TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
            case MUIA_Page_KeepIoOnDispose: data->keepIoOnDispose = tag->ti_Data != 0; break;
            case MUIA_Terminal_Mode: {
                const IPTR current = MUIPage_GetAttr(data->terminal, MUIA_Terminal_Mode);
                // Setting the mode it already has must not write the colour sequence into the
                // terminal again.
                if (static_cast<LONG>(current) != static_cast<LONG>(tag->ti_Data)) {
                    SetAttrs(data->terminal, MUIA_Terminal_Mode, tag->ti_Data, TAG_DONE);
                    MUIPage_SyncTerminalAttrs(cl, obj, FALSE);
                }
                break;
            }
            // The tag's value is not read here; its arrival makes the mode's settings be applied
            // again.
            case MUIA_Terminal_ModeSetting2B: MUIPage_SyncTerminalAttrs(cl, obj, FALSE); break;
            default: break;
        }
    }
    // The superclass sees the whole list, including the tags handled above.
    return DoSuperMethodA(cl, obj, msg);
}

IPTR MUIPage_Get(struct IClass* cl, Object* obj, Msg msg) {
    auto* get = reinterpret_cast<struct opGet*>(msg);
    if (get->opg_AttrID == MUIA_Page_Terminal) {
        *get->opg_Storage = reinterpret_cast<IPTR>(dataOf(cl, obj)->terminal);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, msg);
}

// The handler is added only once the superclass has succeeded, so a failed set-up leaves no node
// linked in the window.
IPTR MUIPage_Setup(struct IClass* cl, Object* obj, Msg msg) {
    if (!DoSuperMethodA(cl, obj, msg)) return FALSE;
    if (Object* window = _windowobject(obj))
        DoMethod(window, MUIM_Window_AddEventHandler, &dataOf(cl, obj)->eventNode);
    return TRUE;
}

IPTR MUIPage_Cleanup(struct IClass* cl, Object* obj, Msg msg) {
    // The node lies inside the instance data, so it has to leave the window's list before the
    // object can go. This is done before the superclass undoes the set-up, while the window can
    // still be reached.
    if (Object* window = _windowobject(obj))
        DoMethod(window, MUIM_Window_RemEventHandler, &dataOf(cl, obj)->eventNode);
    return DoSuperMethodA(cl, obj, msg);
}

IPTR MUIPage_Show(struct IClass* cl, Object* obj, Msg msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    SetAttrs(data->terminal, MUIA_Terminal_Scrollbar, data->scrollbar, TAG_DONE);
    return DoSuperMethodA(cl, obj, msg);
}

// Undoes MUIPage_Show: the terminal holds the scrollbar only while the page is shown.
IPTR MUIPage_Hide(struct IClass* cl, Object* obj, Msg msg) {
    SetAttrs(dataOf(cl, obj)->terminal, MUIA_Terminal_Scrollbar, 0, TAG_DONE);
    return DoSuperMethodA(cl, obj, msg);
}

IPTR MUIPage_GoActive(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    Object* window = _windowobject(obj);
    // The flag keeps a second activation from saving SHELLPAGE_DISABLED_KEYS over the window's own
    // value, which MUIPage_GoInactive has to restore.
    if (!data->keysDisabled && window) {
        data->keysDisabled = TRUE;
        data->savedDisableKeys = static_cast<ULONG>(MUIPage_GetAttr(window, MUIA_Window_DisableKeys));
        SetAttrs(window, MUIA_Window_DisableKeys, SHELLPAGE_DISABLED_KEYS, TAG_DONE);
    }
    IPTR fresh[] = {MUIM_GoActive, 0};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(fresh));
}

IPTR MUIPage_GoInactive(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    Object* window = _windowobject(obj);
    if (data->keysDisabled && window) SetAttrs(window, MUIA_Window_DisableKeys, data->savedDisableKeys, TAG_DONE);
    // Cleared even when there is no window to restore, so the next activation saves a new value.
    data->keysDisabled = FALSE;
    IPTR fresh[] = {MUIM_GoInactive, 0};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(fresh));
}

IPTR MUIPage_ForwardToTerminal(struct IClass* cl, Object* obj, Msg msg) {
    Object* terminal = dataOf(cl, obj)->terminal;
    return terminal ? DoMethodA(terminal, msg) : 0;
}

// Turns the cursor's cell, counted from 1, into the pixel position of the cell's top left corner.
// With a left edge of 10, cells 8 wide and column 5, x is 10 + 8 * 4 = 42. Either result pointer
// may be null.
IPTR MUIPage_CursorPosition(struct IClass* cl, Object* obj, Msg msg) {
    auto* m = reinterpret_cast<struct MUIP_Page_CursorPosition*>(msg);
    Object* terminal = dataOf(cl, obj)->terminal;
    const auto read = [terminal](ULONG attribute) { return static_cast<ULONG>(MUIPage_GetAttr(terminal, attribute)); };
    const LONG column = static_cast<LONG>(read(MUIA_Terminal_CursorColumn));
    const LONG row = static_cast<LONG>(read(MUIA_Terminal_CursorRow));
    const ULONG columns = read(MUIA_Terminal_Columns);
    const ULONG rows = read(MUIA_Terminal_Rows);
    ULONG cellWidth = read(MUIA_Terminal_CellWidth);
    ULONG cellHeight = read(MUIA_Terminal_CellHeight);
    // While the terminal reports no cell size, it is worked out from the inner width: 640 pixels
    // over 80 columns give 8. The division drops any remainder, and with 0 columns as well the
    // width stays 0, which puts x at the left edge.
    if (cellWidth == 0 && columns != 0) cellWidth = static_cast<ULONG>(_mwidth(terminal)) / columns;
    if (cellHeight == 0 && rows != 0) cellHeight = static_cast<ULONG>(_mheight(terminal)) / rows;
    if (m->x) *m->x = _mleft(terminal) + static_cast<LONG>(cellWidth) * (column - 1);
    if (m->y) *m->y = _mtop(terminal) + static_cast<LONG>(cellHeight) * (row - 1);
    return 0;
}

IPTR MUIPage_Ignore(struct IClass*, Object*, Msg) { return 0; }
