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

#endif
