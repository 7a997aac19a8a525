#ifndef LIBRARIES_ASL_H
#define LIBRARIES_ASL_H

// asl.library's request objects. The stand-in only allocates and frees them;
// showing a requester belongs to the toolkit (Popasl), which fills fr_File
// and fr_Drawer with the answer.

#include <exec/types.h>
#include <utility/tagitem.h>

struct WBArg;

#define ASL_FileRequest       0
#define ASL_FontRequest       1
#define ASL_ScreenModeRequest 2

struct FileRequester {
    APTR fr_Reserved0;
    STRPTR fr_File;         // the chosen file name (owned by the requester)
    STRPTR fr_Drawer;       // the chosen drawer (owned by the requester)
    APTR fr_Reserved1;
    WORD fr_LeftEdge, fr_TopEdge;
    WORD fr_Width, fr_Height;
    WORD fr_Reserved2;
    LONG fr_NumArgs;        // multi-select: count of fr_ArgList
    struct WBArg* fr_ArgList;
    APTR fr_UserData;
    APTR fr_Reserved3;
    STRPTR fr_Pattern;
    ULONG fr_Type;          // stand-in: ASL_ type of the request
    BOOL fr_DrawersOnly;    // stand-in: a drawer requester
    STRPTR fr_TitleText;    // stand-in: the title given at allocation
};

// Tags; every value is ours, from one block shared with the toolkit's ids.
#ifndef ASL_TB
#define ASL_TB 0x80E00C00UL
#endif
#ifndef ASLFR_TitleText
#define ASLFR_TitleText      (ASL_TB + 0x00)
#define ASLFR_DrawersOnly    (ASL_TB + 0x01)
#define ASLFR_AcceptPattern  (ASL_TB + 0x02)
#define ASLFR_FilterDrawers  (ASL_TB + 0x03)
#define ASLFR_FilterFunc     (ASL_TB + 0x04)
#define ASLFR_HookFunc       (ASL_TB + 0x05)
#define ASLFR_Locale         (ASL_TB + 0x06)
#define ASLFR_NegativeText   (ASL_TB + 0x07)
#define ASLFR_PositiveText   (ASL_TB + 0x08)
#define ASLFR_RejectIcons    (ASL_TB + 0x09)
#define ASLFR_RejectPattern  (ASL_TB + 0x0A)
#define ASLFR_TextAttr       (ASL_TB + 0x0B)
#define ASLFR_InitialFile    (ASL_TB + 0x0C)
#define ASLFR_InitialDrawer  (ASL_TB + 0x0D)
#define ASLFR_InitialPattern (ASL_TB + 0x0E)
#define ASLFR_DoSaveMode     (ASL_TB + 0x0F)
#define ASLFR_DoMultiSelect  (ASL_TB + 0x10)
#define ASLFR_DoPatterns     (ASL_TB + 0x11)
#endif

#endif
