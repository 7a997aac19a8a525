/*
 * Gives the toolkit and its callers one vocabulary for the object system: class names, numeric
 * ids, special argument values and the records that travel with messages. An object is described
 * by a class name and a tag list of attribute ids, then driven by messages whose first word is a
 * method id; a dispatcher uses that id to choose the MUIP_ record it casts the generic Msg to.
 * Ids, numbers and addresses share the same pointer-wide words, so the number ranges must stay
 * apart. Window and geometry data belong to the span from MUIM_Setup to MUIM_Cleanup, while
 * handler nodes are caller storage that must outlive its registration.
 */
#ifndef LIBRARIES_MUI_H
#define LIBRARIES_MUI_H

// The toolkit: classes, attributes, methods, special values and records.
//
// Numbers marked fixed are the program's own; every other id is ours and
// comes from ONE block, 0x80E00001 ... 0x80E0FFFF, assigned from the lists
// below and never reused:
//   attributes            0x80E00001 ...
//   methods               0x80E00800 ...
//   file requester tags   0x80E00C00 ... (libraries/asl.h)
//   special values        0x80E0F001 ...
// New ids are appended at the end of their list. No fixed value lies in the
// block, and no data word the program passes can equal one of its values.
//
// Every word through the object system is IPTR. LONG values are
// sign-extended; the toolkit reads integers from the low 32 bits.

#include <exec/types.h>
#include <exec/nodes.h>
#include <utility/tagitem.h>
#include <utility/hooks.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/intuition.h>

// A forward declaration is enough, because MUI_CustomClass holds nothing but pointers to this
// type.
struct Library;

// ---------------------------------------------------------------------------
// Class names

#define MUIC_Notify      "Notify.mui"
// A class name is matched by its characters. Two uses of one macro need not yield the same
// address, so comparing the pointers can miss a match.
#define MUIC_Family      "Family.mui"
#define MUIC_Menustrip   "Menustrip.mui"
#define MUIC_Menu        "Menu.mui"
#define MUIC_Menuitem    "Menuitem.mui"
#define MUIC_Application "Application.mui"
#define MUIC_Window      "Window.mui"
#define MUIC_Area        "Area.mui"
#define MUIC_Group       "Group.mui"
#define MUIC_Virtgroup   "Virtgroup.mui"
#define MUIC_Scrollgroup "Scrollgroup.mui"
#define MUIC_Scrollbar   "Scrollbar.mui"
#define MUIC_Title       "Title.mui"
#define MUIC_Cycle       "Cycle.mui"
#define MUIC_Radio       "Radio.mui"
#define MUIC_Popstring   "Popstring.mui"
#define MUIC_Popasl      "Popasl.mui"
#define MUIC_Text        "Text.mui"
#define MUIC_String      "String.mui"
#define MUIC_Image       "Image.mui"
#define MUIC_Rectangle   "Rectangle.mui"
#define MUIC_Balance     "Balance.mui"
#define MUIC_Dtpic       "Dtpic.mui"
#define MUIC_List        "List.mui"
#define MUIC_Floattext   "Floattext.mui"
#define MUIC_Numeric     "Numeric.mui"
#define MUIC_Slider      "Slider.mui"
#define MUIC_Pendisplay  "Pendisplay.mui"
#define MUIC_Poppen      "Poppen.mui"
// This name and the next end in .mcc, MUI's ending for separately supplied custom classes, so a
// lookup that assumes .mui for the whole list would miss them.
#define MUIC_TextEditor  "TextEditor.mcc"
#define MUIC_PowerTerm   "PowerTerm.mcc"

// ---------------------------------------------------------------------------
// Fixed ids

#define MUIM_Setup                        0x80428354UL
// The counterpart of MUIM_Setup. An object can go through the pair more than once in its life, so
// what an override obtains in Setup is released here and not left for OM_DISPOSE. An override lets
// the superclass set up first and clean up last, which keeps the inherited data usable while its
// own part runs.
#define MUIM_Cleanup                      0x8042d985UL
// The argument is the address of a MUI_InputHandlerNode. The node is linked by address, so it has
// to live in memory that lasts until the matching removal, such as the object's instance data.
#define MUIM_Application_AddInputHandler  0x8042f099UL
// Takes the same node address that was added, and has to come before the memory holding the node
// is freed.
#define MUIM_Application_RemInputHandler  0x8042e7afUL
#define MUIM_Menustrip_Popup              0x80420e76UL
#define MUIM_Update                       0x8042b381UL  // relayout and redraw
// Numeric attributes come from both lists: this one is fixed, while MUIA_Numeric_Value and its
// neighbours lie in our block. The prefix of a name therefore doesn't tell which range its number
// is in.
#define MUIA_Numeric_Format               0x804263e9UL
#define MUIA_Scrollgroup_Contents         0x80421261UL
#define MUIA_TextEditor_Contents          0xad000002UL
#define MUIM_TextEditor_ExportText        0xad000025UL

// Stands in the trigger value's place in MUIM_Notify and makes the notification fire on each
// change of the attribute, whatever the new value. Because the word is compared with real values,
// an attribute that could hold this number could not be watched for it alone.
#define MUIV_EveryTime                    0x49893131UL

// ---------------------------------------------------------------------------
// Our ids

// Attributes (0x80E00001 ...). MUIA_ObjectID shares MUIA_ExportID's value.
#define MUIA_AppMessage                          0x80E00001UL
#define MUIA_ApplicationObject                   0x80E00002UL
#define MUIA_Application_Active                  0x80E00003UL
#define MUIA_Application_Author                  0x80E00004UL
#define MUIA_Application_Base                    0x80E00005UL
#define MUIA_Application_Broker                  0x80E00006UL
#define MUIA_Application_BrokerHook              0x80E00007UL
#define MUIA_Application_BrokerPort              0x80E00008UL
#define MUIA_Application_BrokerPri               0x80E00009UL
#define MUIA_Application_Commands                0x80E0000AUL
#define MUIA_Application_Copyright               0x80E0000BUL
#define MUIA_Application_Description             0x80E0000CUL
#define MUIA_Application_DiskObject              0x80E0000DUL
#define MUIA_Application_DoubleStart             0x80E0000EUL
#define MUIA_Application_DropObject              0x80E0000FUL
#define MUIA_Application_ForceQuit               0x80E00010UL
#define MUIA_Application_HelpFile                0x80E00011UL
#define MUIA_Application_Iconified               0x80E00012UL
#define MUIA_Application_IconifyTitle            0x80E00013UL
#define MUIA_Application_Menu                    0x80E00014UL
#define MUIA_Application_MenuAction              0x80E00015UL
#define MUIA_Application_MenuHelp                0x80E00016UL
#define MUIA_Application_Menustrip               0x80E00017UL
#define MUIA_Application_RexxHook                0x80E00018UL
#define MUIA_Application_RexxMsg                 0x80E00019UL
#define MUIA_Application_RexxString              0x80E0001AUL
#define MUIA_Application_SingleTask              0x80E0001BUL
#define MUIA_Application_Sleep                   0x80E0001CUL
#define MUIA_Application_Title                   0x80E0001DUL
#define MUIA_Application_UseCommodities          0x80E0001EUL
#define MUIA_Application_UseRexx                 0x80E0001FUL
#define MUIA_Application_UseScreenNotify         0x80E00020UL
#define MUIA_Application_UsedClasses             0x80E00021UL
#define MUIA_Application_Version                 0x80E00022UL
#define MUIA_Application_Window                  0x80E00023UL
#define MUIA_Application_WindowList              0x80E00024UL
#define MUIA_Background                          0x80E00025UL
#define MUIA_Balance_Quiet                       0x80E00026UL
#define MUIA_BottomEdge                          0x80E00027UL
#define MUIA_ContextMenu                         0x80E00028UL
#define MUIA_ContextMenuTrigger                  0x80E00029UL
#define MUIA_ControlChar                         0x80E0002AUL
#define MUIA_CycleChain                          0x80E0002BUL
#define MUIA_Cycle_Active                        0x80E0002CUL
// Points to a NULL-terminated array of strings. The gadget refers to the array while it lives, so
// a local array that goes out of scope too early leaves it with dangling pointers.
#define MUIA_Cycle_Entries                       0x80E0002DUL
#define MUIA_Disabled                            0x80E0002EUL
#define MUIA_DoubleBuffer                        0x80E0002FUL
#define MUIA_DoubleClick                         0x80E00030UL
#define MUIA_Draggable                           0x80E00031UL
#define MUIA_Dropable                            0x80E00032UL
#define MUIA_Dtpic_Name                          0x80E00033UL
#define MUIA_ExportID                            0x80E00034UL
#define MUIA_Family_Child                        0x80E00035UL
#define MUIA_Family_ChildCount                   0x80E00036UL
#define MUIA_Family_List                         0x80E00037UL
#define MUIA_FillArea                            0x80E00038UL
#define MUIA_FixHeight                           0x80E00039UL
#define MUIA_FixHeightTxt                        0x80E0003AUL
#define MUIA_FixWidth                            0x80E0003BUL
#define MUIA_FixWidthTxt                         0x80E0003CUL
#define MUIA_Floating                            0x80E0003DUL
#define MUIA_Floattext_Justify                   0x80E0003EUL
#define MUIA_Floattext_SkipChars                 0x80E0003FUL
#define MUIA_Floattext_TabSize                   0x80E00040UL
#define MUIA_Floattext_Text                      0x80E00041UL
#define MUIA_Font                                0x80E00042UL
#define MUIA_Frame                               0x80E00043UL
#define MUIA_FrameDynamic                        0x80E00044UL
#define MUIA_FramePhantomHoriz                   0x80E00045UL
#define MUIA_FrameTitle                          0x80E00046UL
#define MUIA_FrameVisible                        0x80E00047UL
#define MUIA_Group_ActivePage                    0x80E00048UL
#define MUIA_Group_Child                         0x80E00049UL
#define MUIA_Group_ChildCount                    0x80E0004AUL
#define MUIA_Group_ChildList                     0x80E0004BUL
#define MUIA_Group_Columns                       0x80E0004CUL
#define MUIA_Group_Forward                       0x80E0004DUL
#define MUIA_Group_ForwardDepth                  0x80E0004EUL
#define MUIA_Group_Horiz                         0x80E0004FUL
#define MUIA_Group_HorizCenter                   0x80E00050UL
#define MUIA_Group_HorizSpacing                  0x80E00051UL
#define MUIA_Group_LayoutHook                    0x80E00052UL
#define MUIA_Group_PageMode                      0x80E00053UL
#define MUIA_Group_Rows                          0x80E00054UL
#define MUIA_Group_SameHeight                    0x80E00055UL
#define MUIA_Group_SameSize                      0x80E00056UL
#define MUIA_Group_SameWidth                     0x80E00057UL
#define MUIA_Group_Spacing                       0x80E00058UL
#define MUIA_Group_VertCenter                    0x80E00059UL
#define MUIA_Group_VertSpacing                   0x80E0005AUL
#define MUIA_Height                              0x80E0005BUL
#define MUIA_HelpLine                            0x80E0005CUL
#define MUIA_HelpNode                            0x80E0005DUL
#define MUIA_HorizDisappear                      0x80E0005EUL
#define MUIA_HorizWeight                         0x80E0005FUL
#define MUIA_Image_BuiltinSpec                   0x80E00060UL
#define MUIA_Image_FontMatch                     0x80E00061UL
#define MUIA_Image_FontMatchHeight               0x80E00062UL
#define MUIA_Image_FontMatchString               0x80E00063UL
#define MUIA_Image_FontMatchWidth                0x80E00064UL
#define MUIA_Image_FreeHoriz                     0x80E00065UL
#define MUIA_Image_FreeVert                      0x80E00066UL
#define MUIA_Image_OldImage                      0x80E00067UL
#define MUIA_Image_Spec                          0x80E00068UL
#define MUIA_Image_State                         0x80E00069UL
#define MUIA_InnerBottom                         0x80E0006AUL
#define MUIA_InnerLeft                           0x80E0006BUL
#define MUIA_InnerRight                          0x80E0006CUL
#define MUIA_InnerTop                            0x80E0006DUL
#define MUIA_InputMode                           0x80E0006EUL
#define MUIA_LeftEdge                            0x80E0006FUL
// Holds a row index counted from 0 or one of the negative MUIV_List_Active_ values. A reader has
// to check for MUIV_List_Active_Off before using the number as an index.
#define MUIA_List_Active                         0x80E00070UL
#define MUIA_List_AdjustHeight                   0x80E00071UL
#define MUIA_List_AdjustWidth                    0x80E00072UL
#define MUIA_List_AgainClick                     0x80E00073UL
#define MUIA_List_AutoLineHeight                 0x80E00074UL
#define MUIA_List_AutoVisible                    0x80E00075UL
#define MUIA_List_ClickColumn                    0x80E00076UL
#define MUIA_List_ColumnOrder                    0x80E00077UL
#define MUIA_List_CompareHook                    0x80E00078UL
#define MUIA_List_ConstructHook                  0x80E00079UL
#define MUIA_List_DefClickColumn                 0x80E0007AUL
#define MUIA_List_DestructHook                   0x80E0007BUL
#define MUIA_List_DisplayHook                    0x80E0007CUL
#define MUIA_List_DoubleClick                    0x80E0007DUL
#define MUIA_List_DragSortable                   0x80E0007EUL
#define MUIA_List_DragType                       0x80E0007FUL
#define MUIA_List_DropMark                       0x80E00080UL
#define MUIA_List_Editable                       0x80E00081UL
#define MUIA_List_Entries                        0x80E00082UL
#define MUIA_List_First                          0x80E00083UL
#define MUIA_List_Format                         0x80E00084UL
#define MUIA_List_HScrollerVisibility            0x80E00085UL
#define MUIA_List_HideColumn                     0x80E00086UL
#define MUIA_List_Input                          0x80E00087UL
#define MUIA_List_InsertPosition                 0x80E00088UL
#define MUIA_List_LineHeight                     0x80E00089UL
#define MUIA_List_MaxColumns                     0x80E0008AUL
#define MUIA_List_MinLineHeight                  0x80E0008BUL
#define MUIA_List_MultiSelect                    0x80E0008CUL
#define MUIA_List_MultiTestHook                  0x80E0008DUL
#define MUIA_List_Pool                           0x80E0008EUL
#define MUIA_List_PoolPuddleSize                 0x80E0008FUL
#define MUIA_List_PoolThreshSize                 0x80E00090UL
// Set to TRUE before a long run of insertions or removals and back to FALSE afterwards, so the
// list redraws once instead of after each step. Leaving it TRUE on an early return keeps the
// display out of date.
#define MUIA_List_Quiet                          0x80E00091UL
#define MUIA_List_ScrollerPos                    0x80E00092UL
#define MUIA_List_SelectChange                   0x80E00093UL
#define MUIA_List_ShowColumn                     0x80E00094UL
#define MUIA_List_ShowDropMarks                  0x80E00095UL
#define MUIA_List_SortColumn                     0x80E00096UL
#define MUIA_List_SourceArray                    0x80E00097UL
#define MUIA_List_Stripes                        0x80E00098UL
#define MUIA_List_Title                          0x80E00099UL
#define MUIA_List_TitleArray                     0x80E0009AUL
#define MUIA_List_TitleClick                     0x80E0009BUL
#define MUIA_List_TopPixel                       0x80E0009CUL
#define MUIA_List_TotalPixel                     0x80E0009DUL
#define MUIA_List_Visible                        0x80E0009EUL
#define MUIA_List_VisiblePixel                   0x80E0009FUL
#define MUIA_MaxHeight                           0x80E000A0UL
#define MUIA_MaxWidth                            0x80E000A1UL
#define MUIA_Menu_Enabled                        0x80E000A2UL
#define MUIA_Menu_Title                          0x80E000A3UL
#define MUIA_Menuitem_Checked                    0x80E000A4UL
#define MUIA_Menuitem_Checkit                    0x80E000A5UL
#define MUIA_Menuitem_CommandString              0x80E000A6UL
#define MUIA_Menuitem_CopyStrings                0x80E000A7UL
#define MUIA_Menuitem_Enabled                    0x80E000A8UL
// A bit mask of sibling items to uncheck when this one is checked, with bit n for the item at
// position n. In a group of three, item 1 excludes items 0 and 2 and so uses binary 101, which is
// 5.
#define MUIA_Menuitem_Exclude                    0x80E000A9UL
#define MUIA_Menuitem_Menuitem                   0x80E000AAUL
#define MUIA_Menuitem_Shortcut                   0x80E000ABUL
// May hold NM_BARLABEL instead of text. That value is the address -1, so code that reads a title
// must compare against it before following the pointer.
#define MUIA_Menuitem_Title                      0x80E000ACUL
#define MUIA_Menuitem_Toggle                     0x80E000ADUL
#define MUIA_Menuitem_Trigger                    0x80E000AEUL
#define MUIA_Menustrip_Enabled                   0x80E000AFUL
// Placed in an attribute list, it keeps that one call from triggering notifications. It is the tag
// form of what MUIM_NoNotifySet does for a single attribute.
#define MUIA_NoNotify                            0x80E000B0UL
#define MUIA_NoNotifyMethod                      0x80E000B1UL
#define MUIA_Numeric_CheckAllSizes               0x80E000B2UL
#define MUIA_Numeric_Default                     0x80E000B3UL
#define MUIA_Numeric_Max                         0x80E000B4UL
#define MUIA_Numeric_Min                         0x80E000B5UL
#define MUIA_Numeric_RevLeftRight                0x80E000B6UL
#define MUIA_Numeric_RevUpDown                   0x80E000B7UL
#define MUIA_Numeric_Reverse                     0x80E000B8UL
#define MUIA_Numeric_Value                       0x80E000B9UL
#define MUIA_Parent                              0x80E000BAUL
#define MUIA_Pendisplay_Pen                      0x80E000BBUL
#define MUIA_Pendisplay_RGBcolor                 0x80E000BCUL
#define MUIA_Pendisplay_Reference                0x80E000BDUL
#define MUIA_Pendisplay_Spec                     0x80E000BEUL
#define MUIA_Popasl_Active                       0x80E000BFUL
#define MUIA_Popasl_StartHook                    0x80E000C0UL
#define MUIA_Popasl_StopHook                     0x80E000C1UL
#define MUIA_Popasl_Type                         0x80E000C2UL
#define MUIA_Popstring_Button                    0x80E000C3UL
#define MUIA_Popstring_CloseHook                 0x80E000C4UL
#define MUIA_Popstring_OpenHook                  0x80E000C5UL
#define MUIA_Popstring_String                    0x80E000C6UL
#define MUIA_Popstring_Toggle                    0x80E000C7UL
#define MUIA_Pressed                             0x80E000C8UL
#define MUIA_Prop_DeltaFactor                    0x80E000C9UL
#define MUIA_Prop_Entries                        0x80E000CAUL
#define MUIA_Prop_First                          0x80E000CBUL
#define MUIA_Prop_Visible                        0x80E000CCUL
#define MUIA_Radio_Active                        0x80E000CDUL
#define MUIA_Radio_Entries                       0x80E000CEUL
#define MUIA_Rectangle_BarTitle                  0x80E000CFUL
#define MUIA_Rectangle_HBar                      0x80E000D0UL
#define MUIA_Rectangle_VBar                      0x80E000D1UL
#define MUIA_Register_Titles                     0x80E000D2UL
#define MUIA_Revision                            0x80E000D3UL
#define MUIA_RightEdge                           0x80E000D4UL
#define MUIA_Scrollbar_Type                      0x80E000D5UL
#define MUIA_Scrollgroup_AutoBars                0x80E000D6UL
#define MUIA_Selected                            0x80E000D7UL
#define MUIA_ShortHelp                           0x80E000D8UL
#define MUIA_ShowMe                              0x80E000D9UL
#define MUIA_ShowSelState                        0x80E000DAUL
#define MUIA_Slider_Horiz                        0x80E000DBUL
#define MUIA_String_Accept                       0x80E000DCUL
#define MUIA_String_Acknowledge                  0x80E000DDUL
#define MUIA_String_AdvanceOnCR                  0x80E000DEUL
#define MUIA_String_AttachedList                 0x80E000DFUL
#define MUIA_String_BufferPos                    0x80E000E0UL
// Reading this gives the address of the gadget's own buffer and not a copy. Text that is needed
// after the contents change, or after the object is disposed of, has to be copied first.
#define MUIA_String_Contents                     0x80E000E1UL
#define MUIA_String_DisplayPos                   0x80E000E2UL
#define MUIA_String_EditHook                     0x80E000E3UL
#define MUIA_String_Format                       0x80E000E4UL
#define MUIA_String_Integer                      0x80E000E5UL
#define MUIA_String_Integer64                    0x80E000E6UL
#define MUIA_String_LonelyEditHook               0x80E000E7UL
#define MUIA_String_MaxLen                       0x80E000E8UL
#define MUIA_String_Placeholder                  0x80E000E9UL
#define MUIA_String_Reject                       0x80E000EAUL
#define MUIA_String_Secret                       0x80E000EBUL
#define MUIA_TextColor                           0x80E000ECUL
#define MUIA_Text_Contents                       0x80E000EDUL
#define MUIA_Text_ControlChar                    0x80E000EEUL
#define MUIA_Text_Copy                           0x80E000EFUL
#define MUIA_Text_HiChar                         0x80E000F0UL
#define MUIA_Text_Marking                        0x80E000F1UL
#define MUIA_Text_PreParse                       0x80E000F2UL
#define MUIA_Text_SetMax                         0x80E000F3UL
#define MUIA_Text_SetMin                         0x80E000F4UL
#define MUIA_Text_SetVMax                        0x80E000F5UL
#define MUIA_Text_Shorten                        0x80E000F6UL
#define MUIA_Text_Shortened                      0x80E000F7UL
#define MUIA_Timer                               0x80E000F8UL
#define MUIA_TopEdge                             0x80E000F9UL
#define MUIA_UserData                            0x80E000FAUL
#define MUIA_Version                             0x80E000FBUL
#define MUIA_VertDisappear                       0x80E000FCUL
#define MUIA_VertWeight                          0x80E000FDUL
#define MUIA_Weight                              0x80E000FEUL
#define MUIA_Width                               0x80E000FFUL
#define MUIA_Window                              0x80E00100UL
#define MUIA_WindowObject                        0x80E00101UL
#define MUIA_Window_Activate                     0x80E00102UL
#define MUIA_Window_ActiveObject                 0x80E00103UL
#define MUIA_Window_AltHeight                    0x80E00104UL
#define MUIA_Window_AltLeftEdge                  0x80E00105UL
#define MUIA_Window_AltTopEdge                   0x80E00106UL
#define MUIA_Window_AltWidth                     0x80E00107UL
#define MUIA_Window_AppWindow                    0x80E00108UL
#define MUIA_Window_Backdrop                     0x80E00109UL
#define MUIA_Window_Borderless                   0x80E0010AUL
#define MUIA_Window_CloseGadget                  0x80E0010BUL
#define MUIA_Window_CloseRequest                 0x80E0010CUL
#define MUIA_Window_DefaultObject                0x80E0010DUL
#define MUIA_Window_DepthGadget                  0x80E0010EUL
#define MUIA_Window_DisableKeys                  0x80E0010FUL
#define MUIA_Window_DragBar                      0x80E00110UL
#define MUIA_Window_FancyDrawing                 0x80E00111UL
#define MUIA_Window_Height                       0x80E00112UL
#define MUIA_Window_ID                           0x80E00113UL
#define MUIA_Window_InputEvent                   0x80E00114UL
#define MUIA_Window_IsSubWindow                  0x80E00115UL
#define MUIA_Window_LeftEdge                     0x80E00116UL
#define MUIA_Window_Menu                         0x80E00117UL
#define MUIA_Window_MenuAction                   0x80E00118UL
#define MUIA_Window_Menustrip                    0x80E00119UL
#define MUIA_Window_MouseObject                  0x80E0011AUL
#define MUIA_Window_NeedsMouseObject             0x80E0011BUL
#define MUIA_Window_NoMenus                      0x80E0011CUL
#define MUIA_Window_Opacity                      0x80E0011DUL
// Setting this to TRUE is a request that can fail, for example for lack of space or memory. Code
// that depends on the window reads the attribute back before going on.
#define MUIA_Window_Open                         0x80E0011EUL
#define MUIA_Window_PublicScreen                 0x80E0011FUL
#define MUIA_Window_RefWindow                    0x80E00120UL
#define MUIA_Window_RootObject                   0x80E00121UL
#define MUIA_Window_Screen                       0x80E00122UL
#define MUIA_Window_ScreenTitle                  0x80E00123UL
#define MUIA_Window_SizeGadget                   0x80E00124UL
#define MUIA_Window_SizeRight                    0x80E00125UL
#define MUIA_Window_Sleep                        0x80E00126UL
#define MUIA_Window_Title                        0x80E00127UL
#define MUIA_Window_TopEdge                      0x80E00128UL
#define MUIA_Window_UseBottomBorderScroller      0x80E00129UL
#define MUIA_Window_UseLeftBorderScroller        0x80E0012AUL
#define MUIA_Window_UseRightBorderScroller       0x80E0012BUL
#define MUIA_Window_Width                        0x80E0012CUL
// The last number in use among the attributes. The list is sorted by name up to here, but a new id
// goes after this line as 0x80E0012E even when its name belongs higher up, since inserting it in
// place would renumber what follows. The range ends where the methods start, at 0x80E00800.
#define MUIA_Window_Window                       0x80E0012DUL
// Being the same number, the two names cannot both be case labels in one switch, and a tag list
// holding both sets one attribute twice.
#define MUIA_ObjectID                            MUIA_ExportID

// Methods (0x80E00800 ...).
#define MUIM_Application_AboutMUI                0x80E00800UL
#define MUIM_Application_CheckRefresh            0x80E00801UL
#define MUIM_Application_Load                    0x80E00802UL
// One step of the main loop: it returns the next return id and stores the signals to wait for. The
// loop goes on until the id is MUIV_Application_ReturnID_Quit and waits only when the stored mask
// is not zero, because a zero mask means more input is already pending.
#define MUIM_Application_NewInput                0x80E00803UL
#define MUIM_Application_ReturnID                0x80E00804UL
#define MUIM_Application_Save                    0x80E00805UL
#define MUIM_CallHook                            0x80E00806UL
#define MUIM_Family_AddHead                      0x80E00807UL
#define MUIM_Family_AddTail                      0x80E00808UL
#define MUIM_Family_Insert                       0x80E00809UL
#define MUIM_Family_Remove                       0x80E0080AUL
#define MUIM_FindUData                           0x80E0080BUL
#define MUIM_GetUData                            0x80E0080CUL
#define MUIM_GoActive                            0x80E0080DUL
#define MUIM_GoInactive                          0x80E0080EUL
// Ends a change begun with MUIM_Group_InitChange. The list is sorted by name, so the closing call
// stands first here. Children are added or removed between the two, and each Init needs its Exit,
// or the group's new layout is not carried out.
#define MUIM_Group_ExitChange                    0x80E0080FUL
#define MUIM_Group_InitChange                    0x80E00810UL
#define MUIM_HandleEvent                         0x80E00811UL
// The counterpart of MUIM_Show, nested inside Setup and Cleanup: the order is Setup, Show, Hide,
// Cleanup. Show and Hide can repeat within one Setup, for example when the object is on a page
// that is switched away and back.
#define MUIM_Hide                                0x80E00812UL
#define MUIM_KillNotify                          0x80E00813UL
#define MUIM_KillNotifyObj                       0x80E00814UL
#define MUIM_List_Clear                          0x80E00815UL
#define MUIM_List_Construct                      0x80E00816UL
#define MUIM_List_Destruct                       0x80E00817UL
#define MUIM_List_Display                        0x80E00818UL
#define MUIM_List_GetEntry                       0x80E00819UL
#define MUIM_List_Insert                         0x80E0081AUL
#define MUIM_List_InsertSingle                   0x80E0081BUL
#define MUIM_List_Jump                           0x80E0081CUL
#define MUIM_List_NextSelected                   0x80E0081DUL
#define MUIM_List_Redraw                         0x80E0081EUL
#define MUIM_List_Remove                         0x80E0081FUL
#define MUIM_MultiSet                            0x80E00820UL
// Sets an attribute without triggering notifications. It breaks the loop that arises when two
// objects mirror each other, where each change would otherwise set the other one again.
#define MUIM_NoNotifySet                         0x80E00821UL
#define MUIM_Notify                              0x80E00822UL
#define MUIM_Numeric_Decrease                    0x80E00823UL
#define MUIM_Numeric_Increase                    0x80E00824UL
#define MUIM_Numeric_ScaleToValue                0x80E00825UL
#define MUIM_Numeric_SetDefault                  0x80E00826UL
#define MUIM_Numeric_Stringify                   0x80E00827UL
#define MUIM_Numeric_ValueToScale                0x80E00828UL
#define MUIM_Pendisplay_SetColormap              0x80E00829UL
#define MUIM_Pendisplay_SetMUIPen                0x80E0082AUL
#define MUIM_Pendisplay_SetRGB                   0x80E0082BUL
#define MUIM_Set                                 0x80E0082CUL
#define MUIM_SetAsString                         0x80E0082DUL
#define MUIM_SetUData                            0x80E0082EUL
#define MUIM_SetUDataOnce                        0x80E0082FUL
#define MUIM_Show                                0x80E00830UL
// The argument is the address of a MUI_EventHandlerNode that the caller has filled in. The call
// goes to the window object and is usually made during MUIM_Setup, when the window is known.
#define MUIM_Window_AddEventHandler              0x80E00831UL
// Needs the same node address and the same window as the matching add, so it belongs in
// MUIM_Cleanup before the superclass call, while the window can still be reached.
#define MUIM_Window_RemEventHandler              0x80E00832UL
#define MUIM_WriteLong                           0x80E00833UL
// The last method number in use, so the next one is 0x80E00835. Methods have to stay below
// 0x80E00C00, where the file requester tags of libraries/asl.h begin.
#define MUIM_WriteString                         0x80E00834UL


// Special values.
#define MUIV_TriggerValue                        0x80E0F001UL
// Like MUIV_TriggerValue, this is a placeholder in the message stored by MUIM_Notify: the first is
// replaced by the attribute's new value and this one by its logical opposite. Both are unsigned
// and reach the message zero-extended as 0x80E0F001 and 0x80E0F002. On a 64-bit host a LONG with
// the same low bits would arrive as 0xFFFFFFFF80E0F001, so comparing whole words keeps the two
// apart.
#define MUIV_NotTriggerValue                     0x80E0F002UL

// ---------------------------------------------------------------------------
// Fixed enumerations

#define MUIV_List_Active_Off        (-1)
// The negative values are commands and not rows, and they arrive sign-extended. On a 64-bit host
// -2 travels as 0xFFFFFFFFFFFFFFFE, and the low 32 bits read as LONG give -2 again; reading them
// as ULONG would give a huge row number.
#define MUIV_List_Active_Top        (-2)
#define MUIV_List_Active_Bottom     (-3)
#define MUIV_List_Active_Up         (-4)
#define MUIV_List_Active_Down       (-5)
#define MUIV_List_Active_PageUp     (-6)
#define MUIV_List_Active_PageDown   (-7)
#define MUIV_List_Insert_Top        0
// Leaves the position to the list's comparison, so the new row's index is not known to the caller
// beforehand.
#define MUIV_List_Insert_Sorted     (-2)
#define MUIV_List_Insert_Bottom     (-3)
// The same number means different things to different methods: -1 is the active row here, but no
// row at all for MUIA_List_Active. Use the name that belongs to the method being called.
#define MUIV_List_Redraw_Active     (-1)
#define MUIV_List_Redraw_All        (-2)
// Selects the rows to redraw by entry pointer instead of by index, so the message's entry field
// has to be filled in as well.
#define MUIV_List_Redraw_Entry      (-3)
// The bottom row is -2 for a jump but -3 for MUIV_List_Insert_Bottom and MUIV_List_Active_Bottom,
// so these names cannot replace one another.
#define MUIV_List_Jump_Bottom       (-2)
#define MUIV_List_NextSelected_Start (-1)
// Start and end share the value -1: the caller puts it into the position before the first call and
// stops when a call leaves it there. The test must therefore come after the call, since testing
// first would end the loop before it began.
#define MUIV_List_NextSelected_End  (-1)
// These three are marker addresses and not hooks. Code that receives a hook attribute has to
// compare it with the marker before following or calling it. In the tag list the word has all its
// bits set.
#define MUIV_List_ConstructHook_String ((struct Hook *)-1)
// Belongs together with MUIV_List_ConstructHook_String. The constructor makes the list keep its
// own copy of each string and this one frees it, so using one without the other either leaks the
// copies or frees strings the list did not allocate.
#define MUIV_List_DestructHook_String  ((struct Hook *)-1)
#define MUIV_List_CompareHook_String   ((struct Hook *)-1)
#define MUIV_List_MultiSelect_None    0
#define MUIV_List_MultiSelect_Default 1
// The values have a gap at 2, so they cannot serve as consecutive table indexes.
#define MUIV_List_MultiSelect_Always  3
#define MUIV_List_DragType_Immediate  1
#define MUIV_List_ScrollerPos_None    3
#define MUIV_List_HScrollerVisibility_Auto 1

#define MUIV_Group_ActivePage_First 0
// Page numbers start at 0, so the last page needs a marker of its own, which saves the caller from
// counting the children first.
#define MUIV_Group_ActivePage_Last  (-1)
#define MUIV_Group_ActivePage_Next  (-4)

// Next is -1 for a cycle but -4 for a page group, where -1 means the last page. Passing the wrong
// name compiles without complaint and picks another entry.
#define MUIV_Cycle_Active_Next      (-1)
#define MUIV_Cycle_Active_Prev      (-2)

// Shares the return id space with the program's own ids, so a program must not use -1 for an
// action of its own. An id of 0 is what the main loop sees when nothing was returned.
#define MUIV_Application_ReturnID_Quit (-1)

#define MUIV_InputMode_None         0
// The gadget acts on release. A click shows up as MUIA_Pressed turning FALSE while the pointer is
// still over the gadget, so a button's notification watches for FALSE and not for TRUE.
#define MUIV_InputMode_RelVerify    1
#define MUIV_InputMode_Toggle       3

#define MUIV_Frame_None             0
#define MUIV_Frame_Button           1
#define MUIV_Frame_Text             3
#define MUIV_Frame_String           4
#define MUIV_Frame_ReadList         5
#define MUIV_Frame_Group            9
#define MUIV_Frame_Register         21

// Small numbers like these go into the same word that can also carry the address of an image
// description string, so the receiver has to tell a small number from a pointer before following
// it.
#define MUII_ButtonBack             2
#define MUII_RegisterBack           27
#define MUII_GroupBack              35
#define MUII_ReadListBack           41
#define MUII_PopFile                19
#define MUII_PopDrawer              20

// The font word holds either the address of an opened font or one of these values between -7 and
// 0. A reader must rule out these values first, because following one as a pointer would crash.
#define MUIV_Font_Inherit           0
#define MUIV_Font_Normal            (-1)
#define MUIV_Font_List              (-2)
#define MUIV_Font_Tiny              (-3)
#define MUIV_Font_Fixed             (-4)
#define MUIV_Font_Big               (-6)
#define MUIV_Font_Button            (-7)

#define MUIV_Window_ActiveObject_None 0
// Shares its word with object addresses. 0 is the null object and -1 cannot be the address of an
// object, so both can be told apart from a real one.
#define MUIV_Window_ActiveObject_Next (-1)

// Means that the event matches no toolkit key. It is -1 and not 0, so a plain truth test on muikey
// would take a missing key for a real one.
#define MUIKEY_NONE                 (-1)

// Returned from MUIM_HandleEvent to stop the event from reaching further handlers. A handler that
// doesn't use an event returns 0; returning this for everything would cut off the handlers after
// it.
#define MUI_EventHandlerRC_Eat      1
// The flags are single bits combined with OR in ehn_Flags: this one and MUI_EHF_GUIMODE together
// make 3.
#define MUI_EHF_ALWAYSKEYS          (1 << 0)
#define MUI_EHF_GUIMODE             (1 << 1)

// Goes into ihn_Flags and makes the node a timer, for which ihn_millis gives the interval.
#define MUIIHNF_TIMER               1

// MUI_MakeObjectA types and label flags.
#define MUIO_Label                  1
// The object types run from 1 to 12 with numbers 4 to 7 left out, so a range check alone doesn't
// show that a type is defined.
#define MUIO_Button                 2
#define MUIO_Checkmark              3
#define MUIO_PopButton              8
#define MUIO_HSpace                 9
#define MUIO_VSpace                 10
#define MUIO_HBar                   11
#define MUIO_VBar                   12
// The label flags start above the type numbers and are one bit each, to be combined with OR. A
// single-frame, left-aligned label is 0x0100 | 0x0400, which is 0x0500.
#define MUIO_Label_SingleFrame      0x0100
#define MUIO_Label_DoubleFrame      0x0200
#define MUIO_Label_LeftAligned      0x0400
#define MUIO_Label_Centered         0x0800
#define MUIO_Label_FreeVert         0x1000

// Text escapes (ESC followed by one character).
#define MUIX_R  "\033r"
// The escapes are string literals, so they can stand directly beside the text and the compiler
// joins them. They use octal because a hex escape would also swallow a following c or b as another
// digit.
#define MUIX_C  "\033c"
#define MUIX_L  "\033l"
#define MUIX_N  "\033n"
#define MUIX_B  "\033b"
#define MUIX_I  "\033i"
#define MUIX_U  "\033u"
// An octal escape ends after three digits, so this is two characters, ESC and the digit 2, and not
// one character with a larger code. MUIX_PH is read the same way.
#define MUIX_PT "\0332"
#define MUIX_PH "\0338"

// ---------------------------------------------------------------------------
// Records

struct MUI_CustomClass {
    // Not the same field as cl_UserData: this one belongs to the wrapper record, while a
    // dispatcher that is handed just the IClass reaches the other.
    APTR mcc_UserData;
    struct Library *mcc_UtilityBase;
    struct Library *mcc_DOSBase;
    struct Library *mcc_GfxBase;
    struct Library *mcc_IntuitionBase;
    // The same kind of link as cl_Super in the class record. Methods that a dispatcher doesn't
    // handle are passed on to this class.
    struct IClass *mcc_Super;  // the superclass
    // The class to give to INST_DATA together with an object. Using mcc_Super there would yield
    // the superclass's block, because each class has its own cl_InstOffset.
    struct IClass *mcc_Class;  // the new class
    struct Library *mcc_Module;
};

// Data of the window an object is shown in. The record holds borrowed pointers, so an object
// doesn't free them and must not keep them past MUIM_Cleanup. Screen, DrawInfo and RastPort can
// remain incomplete types here, since the record needs nothing but their addresses.
struct MUI_RenderInfo {
    Object *mri_WindowObject;
    struct Screen *mri_Screen;
    struct DrawInfo *mri_DrawInfo;
    UWORD *mri_Pens;
    struct Window *mri_Window;
    struct RastPort *mri_RastPort;
    ULONG mri_Flags;
};

// Asks a window to send certain events to an object as MUIM_HandleEvent. The owner fills in the
// fields before adding the node and leaves them alone while it is registered.
struct MUI_EventHandlerNode {
    // There is one pair of links, so a node can be in one list at a time; adding it twice would
    // corrupt the list. An object that needs two registrations needs two nodes.
    struct MinNode ehn_Node;
    BYTE ehn_Reserved;
    // Signed, from -128 to 127. Handlers with a higher priority see an event earlier and can keep
    // it from the others with MUI_EventHandlerRC_Eat.
    BYTE ehn_Priority;
    UWORD ehn_Flags;
    Object *ehn_Object;
    // The class whose dispatcher gets the event, normally the one that registered the node.
    // Without it, a subclass and its superclass could not each handle their own events on the same
    // object.
    struct IClass *ehn_Class;
    // A mask of IDCMP_ bits. Keys and mouse buttons together are 0x00000400 | 0x00000008, which is
    // 0x00000408; a class of event whose bit is missing is not delivered to this node.
    ULONG ehn_Events;
};

// Asks the application for repeated calls of a method on an object. It is linked through its first
// field like an event handler node, with the same rule of one list at a time.
struct MUI_InputHandlerNode {
    struct MinNode ihn_Node;
    Object *ihn_Object;
    // Sixteen unsigned bits, so the longest interval is 65535 milliseconds, a little over 65
    // seconds. A larger number is cut to its low 16 bits: 70000 would become 4464.
    UWORD ihn_millis;
    UWORD ihn_current;
    ULONG ihn_Flags;
    // Just a method id, with no room for arguments, so the called method has to find what it needs
    // in the object. ULONG is wide enough because the ids in this header fit in 32 bits.
    ULONG ihn_Method;
};

// Messages of the methods that take arguments (every field IPTR-wide).
struct MUIP_HandleEvent {
    IPTR MethodID;
    // Look at the Class field first, because it decides what Code and the other fields mean for
    // this event.
    struct IntuiMessage *imsg;
    // Signed in meaning although the field is an IPTR. Convert it to LONG before comparing it with
    // MUIKEY_NONE or using it in a switch.
    IPTR muikey;
};

// Accessors, valid between MUIM_Setup and MUIM_Cleanup (NULL or 0 outside).
struct MUI_RenderInfo *muiRenderInfo(Object *obj);
// Because these accessors answer NULL outside the valid span, code that can also run before setup
// or after cleanup has to test the result before using it.
Object *_app(Object *obj);
struct Window *_win(Object *obj);
Object *_windowobject(Object *obj);
LONG _left(Object *obj);
LONG _top(Object *obj);
// The last column inside is left plus width minus 1: an object at 10 with width 100 ends at 109.
// Outside the valid span the width is 0, so the test left <= x and x < left + width fails for
// every x, and a hit test needs no separate check.
LONG _width(Object *obj);
LONG _height(Object *obj);
// The m variants describe the area inside the frame and inner spacing, where an object draws its
// contents. The plain ones cover the whole object including its frame, so mixing the two sets
// shifts the drawing or paints over the frame.
LONG _mleft(Object *obj);
LONG _mtop(Object *obj);
LONG _mwidth(Object *obj);
LONG _mheight(Object *obj);

// ---------------------------------------------------------------------------
// Lists and gadgets: messages, records and the text editor's fixed ids.

// The text editor gadget (all fixed).
#define MUIA_TextEditor_Flag0A            0xad00000aUL  // bool, stored
// The digits that end these names are the last two hex digits of the number, here 19 from
// 0xad000019. Attributes and methods of this gadget share one run of numbers, so the prefix of the
// name tells them apart and the value doesn't.
#define MUIA_TextEditor_Flag19            0xad000019UL  // bool, stored
#define MUIA_TextEditor_Number32          0xad000032UL  // LONG, stored
// Unsigned, unlike the LONG above. 0xFFFFFFFF arrives zero-extended here, while -1 in a LONG fills
// the whole word; the low 32 bits are equal, so the reader's type decides what the value means.
#define MUIA_TextEditor_Number39          0xad000039UL  // ULONG, stored
// An address needs the full word, so it must not go through the 32-bit path used for integers. The
// caller keeps the object alive for as long as the gadget refers to it.
#define MUIA_TextEditor_Object1A          0xad00001aUL  // an object, kept as a reference
#define MUIM_TextEditor_Method24          0xad000024UL  // no arguments, accepted
#define MUIM_TextEditor_Method26          0xad000026UL  // one word, accepted

// Floattext's anonymous method (fixed): a text, accepted.
#define MUIM_Floattext_Method21           0x8042a221UL

// The picture's anonymous attributes (fixed), stored.
#define MUIA_Dtpic_Attr4DB                0x8042b4dbUL
// The name carries the last three hex digits of the number, here 247 from 0x80423247. The tab
// title's attributes below follow the same pattern.
#define MUIA_Dtpic_Attr247                0x80423247UL
#define MUIA_Dtpic_Attr66A                0x8042966aUL

// The tab title's anonymous attributes (fixed), stored.
#define MUIA_Title_Attr402                0x80420402UL
#define MUIA_Title_Attr145                0x80424145UL
#define MUIA_Title_Attr3A3                0x804273a3UL
#define MUIA_Title_Attr1F1                0x804211f1UL
#define MUIA_Title_Attr3CF                0x804253cfUL

// Every list row is 16 pixels high.
#define MUIV_List_LineHeight              16

// A pen display's colour: three 32-bit components.
struct MUI_RGBcolor {
    // A component fills its 32 bits from the top, so an 8-bit value has to be widened and not just
    // assigned. Multiplying 0x80 by 0x01010101 gives 0x80808080, and shifting right by 24 gives
    // 0x80 back.
    ULONG red;
    ULONG green;
    ULONG blue;
};

// List method messages (every field IPTR-wide; positions read as LONG).
struct MUIP_List_Construct {
    IPTR MethodID;
    // The value handed to the insert call. The method's result, and not this pointer, becomes the
    // stored row, so a constructor may return a copy; returning NULL means that no row is added.
    APTR entry;
    APTR pool;
};
// Undoes MUIP_List_Construct for one row. Here entry is the pointer the constructor returned, and
// memory taken from the pool has to go back to the same pool.
struct MUIP_List_Destruct {
    IPTR MethodID;
    APTR entry;
    APTR pool;
};
struct MUIP_List_Display {
    IPTR MethodID;
    APTR entry;  // NULL: the title row
    // One slot per column, filled in by the method. The strings are used after it returns, so they
    // have to live in the entry, the object or static memory and not in a local buffer.
    STRPTR *array;
};
struct MUIP_List_InsertSingle {
    IPTR MethodID;
    APTR entry;
    // An index or a MUIV_List_Insert_ value. Since 0 is MUIV_List_Insert_Top, a position left at
    // zero puts each new row above the earlier ones and reverses their order.
    IPTR pos;
};
struct MUIP_List_Insert {
    IPTR MethodID;
    // An array of entry pointers and not one entry, unlike MUIP_List_InsertSingle. With a count of
    // -1 the first NULL ends the insertion, so an array with gaps needs an explicit count.
    APTR *entries;
    IPTR count;  // -1: the array is NULL-ended
    IPTR pos;
};
// Removing a row moves the later ones up by one. When removing several by index, work from the
// highest down: after row 2 is removed, the former row 5 is row 4.
struct MUIP_List_Remove {
    IPTR MethodID;
    IPTR pos;
};
struct MUIP_List_GetEntry {
    IPTR MethodID;
    IPTR pos;
    // Where the answer is stored. It is the address of an APTR variable that receives the row's
    // pointer, or NULL when there is no such row. The list still owns the entry, so the pointer is
    // good until the row is removed.
    APTR *entry;
};
struct MUIP_List_NextSelected {
    IPTR MethodID;
    // Read and written by each call, so the same variable has to be passed throughout the loop. It
    // must be a real LONG: with an IPTR variable just 32 bits would be written and the rest would
    // keep its old contents.
    LONG *pos;
};
// Scrolls so that the row becomes visible and leaves the active row as it is, which is set through
// MUIA_List_Active.
struct MUIP_List_Jump {
    IPTR MethodID;
    IPTR pos;
};
struct MUIP_List_Redraw {
    IPTR MethodID;
    IPTR pos;
    // Used with MUIV_List_Redraw_Entry. A caller that passes a plain index may build a message
    // without this word, so a handler should look at pos before it reads the field.
    APTR entry;
};

#endif
