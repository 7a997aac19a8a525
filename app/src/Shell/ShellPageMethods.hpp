#ifndef QUILLMERE_SHELL_SHELLPAGEMETHODS_HPP
#define QUILLMERE_SHELL_SHELLPAGEMETHODS_HPP

// The page class's method handlers, called by MUIPage_Dispatcher with the
// page class, the object and the message.

#include <intuition/classes.h>
#include <intuition/classusr.h>

IPTR MUIPage_New(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Dispose(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Set(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Get(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Setup(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Cleanup(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Show(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Hide(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_GoActive(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_GoInactive(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_ForwardToTerminal(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_CursorPosition(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Ignore(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Complete(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_EndCompletionCycle(struct IClass* cl, Object* obj, Msg msg);

// Keyboard and line input.
IPTR MUIPage_HandleEvent(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Input(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_DoEditAction(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Click(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_InsertWord(struct IClass* cl, Object* obj, Msg msg);

// Console input and output.
IPTR MUIPage_AnswerReads(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_WaitChar(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_FlushHeldWrites(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_ModeChanged(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_Reset(struct IClass* cl, Object* obj, Msg msg);
IPTR MUIPage_TerminalResized(struct IClass* cl, Object* obj, Msg msg);
// On disposal: every held write, pending read and pending wait is answered
// (reads and held writes not when keepIoOnDispose is set).
void MUIPage_ReleaseIo(struct IClass* cl, Object* obj);

#endif
