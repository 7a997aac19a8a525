#ifndef QUILLMERE_SHELL_SHELLPAGE_HPP
#define QUILLMERE_SHELL_SHELLPAGE_HPP

// The shell page: a private custom class on Group.mui that shows one console
// in a terminal gadget with a scroll bar beside it, keeps the console's input
// line, and answers what the shell service and the keyboard ask of the
// console. The page reaches the gadget only through `terminal` and the
// console only through `console`.

#include <exec/types.h>
#include <intuition/classes.h>
#include <libraries/mui.h>
#include <libraries/mui_terminal.h>

#include "BreakOrder.hpp"
#include "JobKeys.hpp"
#include "ConsoleLink.hpp"

struct ShellService;

// The input buffer's size; a NUL always follows its last byte.
constexpr ULONG SHELLPAGE_LINE_BUFFER = 4096;

// Instance data of one page; all zero when the object is made.
// Invariants: typedLength <= lineEnd, cursor <= lineEnd, lineBuffer[lineEnd]
// is NUL.
struct ShellPageData {
    Object* terminal;
    Object* scrollbar;
    WORD keepIoOnDispose;
    // Completed lines the reader has not read yet, then the line being edited.
    UBYTE lineBuffer[SHELLPAGE_LINE_BUFFER];
    ULONG lineEnd;      // bytes in lineBuffer
    ULONG cursor;       // edit position, 0 to lineEnd; unread lines count
    ULONG typedLength;  // the line being edited: the last typedLength bytes before lineEnd
    WORD completionInserted;
    WORD completionQuoted;  // a completion opened a double quote in the line being edited
    WORD keysDisabled;  // the window's disabled-keys mask is replaced while active
    ULONG savedDisableKeys;
    struct ConsoleUnit* console;
    struct MUI_EventHandlerNode eventNode;
    struct BreakOrder breakOrder;  // the break keys among the typed lines
    struct JobKeys jobKeys;        // suspend and quit keys not yet read
};

// The page class's own identifiers. Every own method returns 0.
enum : ULONG {
    MUIM_Page_Input = 0xfecf015f,
    MUIA_Page_Console = 0xfecf0160,  // OM_NEW only: the ConsoleUnit*
    MUIM_Page_AnswerReads = 0xfecf0161,
    MUIM_Page_FlushHeldWrites = 0xfecf0162,
    MUIM_Page_ModeChanged = 0xfecf0163,
    MUIM_Page_Reset = 0xfecf0164,
    MUIM_Page_EditAction = 0xfecf0165,  // action number 1 ... 17
    MUIM_Page_WaitChar = 0xfecf0166,    // LinkMessage*
    MUIM_Page_EndCompletion = 0xfecf0167,  // candidate or null
    MUIM_Page_CursorPosition = 0xfecf0168,  // LONG* x, LONG* y
    MUIM_Page_TerminalResized = 0xfecf0169,
    MUIA_Page_KeepIoOnDispose = 0xfecf016a,  // OM_SET, BOOL
    MUIM_Page_InsertWord = 0xfecf016b,       // STRPTR
    MUIM_Page_Complete = 0xfecf0172,  // STRPTR typed line, ULONG left of cursor, ULONG flags
    MUIM_Page_Click = 0xfecf0173,
    MUIM_Page_Ignore = 0xfecf017d,     // ULONG
    MUIA_Page_Terminal = 0xfecf017f,   // OM_GET: the gadget
    MUIM_Page_Escape = 0xfecf0180,     // sent to the window: ULONG, 1 with Shift
};

// The argument of MUIM_Page_EditAction.
enum class PageEditAction : ULONG {
    HistoryPrevious = 1,
    HistoryNext = 2,
    HistoryFirst = 3,
    HistoryLast = 4,
    DeleteToStart = 5,
    DeleteToEnd = 6,
    ClearLine = 7,
    WordRight = 8,
    WordLeft = 9,
    DeleteWordLeft = 10,
    DeleteWordRight = 11,
    CharLeft = 12,
    CharRight = 13,
    ToStart = 14,
    ToEnd = 15,
    HistorySearch = 16,
    Reserved = 17,
};

// The flags the Tab key asks completion with: quote mode, common prefix,
// drawers.
constexpr ULONG SHELLPAGE_TAB_COMPLETE_FLAGS = 0x302;

struct MUIP_Page_EditAction {
    IPTR MethodID;
    IPTR action;  // a PageEditAction
};

struct MUIP_Page_WaitChar {
    IPTR MethodID;
    struct LinkMessage* message;
};

struct MUIP_Page_InsertWord {
    IPTR MethodID;
    CONST_STRPTR text;
};

struct MUIP_Page_Complete {
    IPTR MethodID;
    CONST_STRPTR line;  // start of the typed line
    IPTR left;          // characters left of the cursor
    IPTR flags;
};

struct MUIP_Page_CursorPosition {
    IPTR MethodID;
    LONG* x;
    LONG* y;
};

// The window keys a page takes over while it is active: next gadget,
// previous gadget and close window (Tab, Shift-Tab and Esc reach the page).
constexpr ULONG SHELLPAGE_DISABLED_KEYS = 0x0002c000;

// The class, made once per shell service with the service as its user data;
// null when MUI refuses.
struct MUI_CustomClass* MUIPage_CreateClass(struct ShellService* service);
void MUIPage_DeleteClass(struct MUI_CustomClass* pageClass);
IPTR MUIPage_Dispatcher(struct IClass* cl, Object* obj, Msg msg);

// The page's instance data, found through its class chain (a subclass of
// the page class still reaches the page's own block); null for an object
// that is no page.
struct ShellPageData* MUIPage_Data(Object* page);
// The shell service the page's class was made for.
struct ShellService* MUIPage_Service(Object* page);

// Applies the settings that belong to the gadget's mode; unless initial,
// also writes the mode's colour sequence through the page.
void MUIPage_SyncTerminalAttrs(struct IClass* cl, Object* page, BOOL initial);

// Sends an editing action to the page itself.
void MUIPage_EditAction(Object* page, PageEditAction action);
// The first complete line's length in cooked mode: the bytes up to and
// including the first LF or CR, 0 when the NUL comes first.
ULONG MUIPage_LineLength(const UBYTE* text);

// One attribute of an object, read into a local.
IPTR MUIPage_GetAttr(Object* object, ULONG attribute);
// Ends a page's completion cycle without choosing a candidate.
void MUIPage_EndCompletion(Object* page);
// Tab in cooked mode: a completion request, or the next candidate of the
// active cycle.
void MUIPage_CompleteKey(Object* page);
// A typed space right after a completion: inserts it and closes a quote the
// completion opened when no name goes on with the space.
void MUIPage_CompletionSpace(Object* page);

// The page's instance data, and the part of its line the user has typed.
inline struct ShellPageData* dataOf(struct IClass* cl, Object* obj) {
    return static_cast<struct ShellPageData*>(INST_DATA(cl, obj));
}
inline STRPTR typedLine(struct ShellPageData* data) {
    return reinterpret_cast<STRPTR>(data->lineBuffer + (data->lineEnd - data->typedLength));
}
inline CONST_STRPTR typedLine(const struct ShellPageData* data) {
    return reinterpret_cast<CONST_STRPTR>(data->lineBuffer + (data->lineEnd - data->typedLength));
}

#endif
