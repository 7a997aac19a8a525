/*
 * Registers the page's MUI class, routes every message it gets to a handler, and finds a page's
 * data or service from the object alone. Creation stores the shell service in the class's user
 * data, where MUIPage_Service later reads it. Both lookups climb the object's class chain and
 * recognise the page class by its dispatcher, so that function's address serves as the class's
 * identity. The small senders at the end go back through the dispatcher, which lets a subclass see
 * those messages too.
 */
#include "ShellPage.hpp"

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "ShellPageMethods.hpp"
#include "ShellService.hpp"

struct MUI_CustomClass* MUIPage_CreateClass(struct ShellService* service) {
    struct MUI_CustomClass* pageClass = MUI_CreateCustomClass(
        nullptr, MUIC_Group, nullptr, sizeof(struct ShellPageData), reinterpret_cast<const void*>(MUIPage_Dispatcher));
    if (!pageClass) return nullptr;
    pageClass->mcc_Class->cl_ID = "MUIPage";
    // Set before the caller gets the class, so no page can exist without its service.
    pageClass->mcc_Class->cl_UserData = reinterpret_cast<IPTR>(service);
    return pageClass;
}

// Accepts null, so the result of a failed creation can be passed in. Pages and subclasses must be
// gone first, since MUI deletes no class still in use.
void MUIPage_DeleteClass(struct MUI_CustomClass* pageClass) {
    if (pageClass) MUI_DeleteCustomClass(pageClass);
}

IPTR MUIPage_Dispatcher(struct IClass* cl, Object* obj, Msg msg) {
    switch (msg->MethodID) {
        case OM_NEW: return MUIPage_New(cl, obj, msg);
        case OM_DISPOSE: return MUIPage_Dispose(cl, obj, msg);
        case OM_SET: return MUIPage_Set(cl, obj, msg);
        case OM_GET: return MUIPage_Get(cl, obj, msg);
        case MUIM_Setup: return MUIPage_Setup(cl, obj, msg);
        case MUIM_Cleanup: return MUIPage_Cleanup(cl, obj, msg);
        case MUIM_Show: return MUIPage_Show(cl, obj, msg);
        case MUIM_Hide: return MUIPage_Hide(cl, obj, msg);
        case MUIM_GoActive: return MUIPage_GoActive(cl, obj, msg);
        case MUIM_GoInactive: return MUIPage_GoInactive(cl, obj, msg);
        case MUIM_Terminal_Method0A:
        case MUIM_Terminal_Method0B:
        case MUIM_Terminal_Method1A:
        case MUIM_Terminal_Write: return MUIPage_ForwardToTerminal(cl, obj, msg);
        case MUIM_HandleEvent: return MUIPage_HandleEvent(cl, obj, msg);
        case MUIM_Page_Input: return MUIPage_Input(cl, obj, msg);
        case MUIM_Page_EditAction: return MUIPage_DoEditAction(cl, obj, msg);
        case MUIM_Page_Click: return MUIPage_Click(cl, obj, msg);
        case MUIM_Page_InsertWord: return MUIPage_InsertWord(cl, obj, msg);
        case MUIM_Page_AnswerReads: return MUIPage_AnswerReads(cl, obj, msg);
        case MUIM_Page_WaitChar: return MUIPage_WaitChar(cl, obj, msg);
        case MUIM_Page_FlushHeldWrites: return MUIPage_FlushHeldWrites(cl, obj, msg);
        case MUIM_Page_ModeChanged: return MUIPage_ModeChanged(cl, obj, msg);
        case MUIM_Page_Reset: return MUIPage_Reset(cl, obj, msg);
        case MUIM_Page_TerminalResized: return MUIPage_TerminalResized(cl, obj, msg);
        case MUIM_Page_CursorPosition: return MUIPage_CursorPosition(cl, obj, msg);
        case MUIM_Page_Ignore: return MUIPage_Ignore(cl, obj, msg);
        case MUIM_Page_Complete: return MUIPage_Complete(cl, obj, msg);
        case MUIM_Page_EndCompletion: return MUIPage_EndCompletionCycle(cl, obj, msg);
        // Group.mui must see the rest, or layout and drawing would stop working.
        default: return DoSuperMethodA(cl, obj, msg);
    }
}

namespace {

// The page class in the object's class chain; a test's or a later
// subclass sits above it.
struct IClass* pageClassOf(Object* page) {
    if (!page) return nullptr;
    for (struct IClass* cl = OCLASS(page); cl; cl = cl->cl_Super)
        if (cl->cl_Dispatcher == MUIPage_Dispatcher) return cl;
    return nullptr;
}

}  // namespace

struct ShellPageData* MUIPage_Data(Object* page) {
    struct IClass* cl = pageClassOf(page);
    // The offset belongs to the class that was found; the object's own class would give a
    // subclass's block.
    return cl ? static_cast<struct ShellPageData*>(INST_DATA(cl, page)) : nullptr;
}

struct ShellService* MUIPage_Service(Object* page) {
    struct IClass* cl = pageClassOf(page);
    return cl ? reinterpret_cast<struct ShellService*>(cl->cl_UserData) : nullptr;
}

IPTR MUIPage_GetAttr(Object* object, ULONG attribute) {
    // GetAttr leaves the variable alone when the object does not know the attribute, so the answer
    // is then 0.
    IPTR value = 0;
    GetAttr(attribute, object, &value);
    return value;
}

void MUIPage_EndCompletion(Object* page) {
    DoMethod(page, MUIM_Page_EndCompletion, 0);
}

void MUIPage_EditAction(Object* page, PageEditAction action) {
    DoMethod(page, MUIM_Page_EditAction, static_cast<ULONG>(action));
}

// "ab\rcd" gives 3 and "ab" gives 0. A complete line counts its terminator, so 0 can only mean
// that none is there. The scan has no other bound than the NUL.
ULONG MUIPage_LineLength(const UBYTE* text) {
    for (ULONG n = 0;; ++n) {
        if (text[n] == 0) return 0;
        if (text[n] == '\n' || text[n] == '\r') return n + 1;
    }
}
