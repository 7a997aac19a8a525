// Area.mui: the visible objects' common attributes, geometry and the
// set-up / show protocol.

#include <algorithm>

#include "mui/Classes.h"
#include "mui/Toolkit.h"
#include "render/Layout.h"

namespace sim::detail {

namespace {

// Keeps the set-up and shown flags, the box and the render info in AreaData. The messages handled
// in method() switch the flags, and the accessors after the class answer null or 0 while an object
// is not set up.
class AreaClass : public DataClass<AreaData> {
public:
    AreaClass()
        : DataClass(MUIC_Area, MUIC_Notify,
                    {
                        {MUIA_ShowMe, Kind::Bool, ISG, 1},
                        {MUIA_Disabled, Kind::Bool},
                        {MUIA_InputMode, Kind::Int, IG},
                        {MUIA_Selected, Kind::Bool},
                        {MUIA_Pressed, Kind::Bool, G},
                        {MUIA_CycleChain, Kind::Int},
                        {MUIA_Weight, Kind::Int, ISG, 100},
                        {MUIA_HorizWeight, Kind::Int, ISG, 100},
                        {MUIA_VertWeight, Kind::Int, ISG, 100},
                        {MUIA_Frame, Kind::Int},
                        {MUIA_Background, Kind::Word},
                        {MUIA_Font, Kind::Word},
                        {MUIA_FrameTitle, Kind::TextKept},
                        {MUIA_ShortHelp, Kind::TextKept},
                        {MUIA_FixWidth, Kind::Int},
                        {MUIA_FixHeight, Kind::Int},
                        {MUIA_FramePhantomHoriz, Kind::Bool},
                        {MUIA_FillArea, Kind::Bool},
                        {MUIA_Floating, Kind::Bool},
                        {MUIA_ControlChar, Kind::Int, G},
                        {MUIA_LeftEdge, Kind::Int, G},
                        {MUIA_TopEdge, Kind::Int, G},
                        {MUIA_Width, Kind::Int, G},
                        {MUIA_Height, Kind::Int, G},
                        {MUIA_RightEdge, Kind::Int, G},
                        {MUIA_BottomEdge, Kind::Int, G},
                        {MUIA_InnerLeft, Kind::Int, G},
                        {MUIA_InnerTop, Kind::Int, G},
                        {MUIA_InnerRight, Kind::Int, G},
                        {MUIA_InnerBottom, Kind::Int, G},
                        {MUIA_WindowObject, Kind::Word, G},
                        {MUIA_Window, Kind::Word, G},
                        {MUIA_Timer, Kind::Int, SG},
                        {MUIA_HorizDisappear, Kind::Int, SG},
                        {MUIA_VertDisappear, Kind::Int, SG},
                        {MUIA_DoubleBuffer, Kind::Bool, SG},
                        {MUIA_DoubleClick, Kind::Bool, SG},
                        {MUIA_Draggable, Kind::Bool, SG},
                        {MUIA_Dropable, Kind::Bool, SG},
                        {MUIA_FrameDynamic, Kind::Bool, SG},
                        {MUIA_FrameVisible, Kind::Bool, SG},
                        {MUIA_ContextMenu, Kind::Word, SG},
                        {MUIA_ContextMenuTrigger, Kind::Word, SG},
                        {MUIA_TextColor, Kind::Int, SG},
                    })
    {
    }

    void dispose(struct IClass *, Object *obj) override { forgetObjectLayout(obj); }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        // Before set-up there is nothing on display to change, so the new value is merely stored.
        // Afterwards the whole subtree is shown or hidden, not just this object.
        if (attr == MUIA_ShowMe && data(obj).setup) {
            if (newValue) {
                showSubtree(obj);
            } else {
                hideSubtree(obj);
            }
        }
    }

    // Works in two passes: the first brings the layout up to date for the ten geometry attributes,
    // the second reads the answer. Asking for the window does not trigger a layout. Insets are
    // fetched through a lambda, so the outer box is reported without working them out.
    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        switch (attr) {
        case MUIA_LeftEdge:
        case MUIA_InnerLeft:
        case MUIA_TopEdge:
        case MUIA_InnerTop:
        case MUIA_Width:
        case MUIA_Height:
        case MUIA_RightEdge:
        case MUIA_InnerRight:
        case MUIA_BottomEdge:
        case MUIA_InnerBottom:
            // An open window lays itself out before it reports a box.
            ensureLayout(obj);
            break;
        default:
            break;
        }
        const AreaData &d = data(obj);
        // The inner box is the box less the frame and its spacing.
        const auto in = [obj] { return insetsOf(obj); };
        switch (attr) {
        case MUIA_LeftEdge:
            out = signWord(d.left);
            return true;
        case MUIA_InnerLeft:
            out = signWord(d.left + in().left);
            return true;
        case MUIA_TopEdge:
            out = signWord(d.top);
            return true;
        case MUIA_InnerTop:
            out = signWord(d.top + in().top);
            return true;
        case MUIA_Width:
            out = signWord(d.width);
            return true;
        case MUIA_Height:
            out = signWord(d.height);
            return true;
        // Edges are inclusive, hence the -1: left 10 and width 100 give a right edge of 109.
        case MUIA_RightEdge:
            out = signWord(d.left + d.width - 1);
            return true;
        // Counted inwards from the inclusive right edge: with left 10, width 100 and a right inset
        // of 4 this is 105.
        case MUIA_InnerRight:
            out = signWord(d.left + d.width - 1 - in().right);
            return true;
        case MUIA_BottomEdge:
            out = signWord(d.top + d.height - 1);
            return true;
        case MUIA_InnerBottom:
            out = signWord(d.top + d.height - 1 - in().bottom);
            return true;
        case MUIA_WindowObject:
            out = reinterpret_cast<IPTR>(windowObjectOf(obj));
            return true;
        // Asks the window object for its own MUIA_Window_Window value, and answers 0 for an object
        // that is in no window.
        case MUIA_Window: {
            Object *win = windowObjectOf(obj);
            out = win ? readAttr(win, MUIA_Window_Window) : 0;
            return true;
        }
        default:
            return false;
        }
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        AreaData &d = data(obj);
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        switch (msg->MethodID) {
        case MUIM_Setup:
            // A failure injected under "setup" for this object's class makes the method answer
            // FALSE before any flag or render info is touched, so a fresh object still counts as
            // not set up.
            if (takeFailure("setup", registeredName(OCLASS(obj)))) {
                result = FALSE;
                return true;
            }
            d.setup = true;
            // Copied by value, so the object does not depend on the sender's structure staying
            // alive. Without an argument the object is set up all the same and keeps the render
            // info it had.
            if (w[1]) {
                d.renderInfo = *reinterpret_cast<const struct MUI_RenderInfo *>(w[1]);
            }
            result = TRUE;
            return true;
        case MUIM_Cleanup:
            // The set-up state ends when the sender's call returns
            // (cleanupObject), after every class of the object has run.
            d.shown = false;
            result = TRUE;
            return true;
        case MUIM_Show:
            d.shown = true;
            result = TRUE;
            return true;
        case MUIM_Hide:
            d.shown = false;
            result = TRUE;
            return true;
        // Accepted with a result of 0 and no change of state, so a subclass that passes them up
        // gets a defined answer.
        case MUIM_GoActive:
        case MUIM_GoInactive:
        case MUIM_HandleEvent:
        case 0x8042ee70UL:
            result = 0;
            return true;
        // Marks the object through invalidate and draws nothing here.
        case MUIM_Update:
            invalidate(obj, Change::Update);
            result = 0;
            return true;
        default:
            return false;
        }
    }
};

// The gate for the accessors below: null both for an object without area data and for one whose
// set-up has not happened or has ended.
AreaData *liveArea(Object *obj)
{
    AreaData *d = areaData(obj);
    return d && d->setup ? d : nullptr;
}

// For reading the box: the layout is brought up to date first, so the fields behind the returned
// pointer are current. Objects that are not set up cause no layout.
AreaData *laidOutArea(Object *obj)
{
    AreaData *d = liveArea(obj);
    if (d) {
        ensureLayout(obj);
    }
    return d;
}

}  // namespace

std::unique_ptr<BuiltinClass> makeAreaClass()
{
    return std::make_unique<AreaClass>();
}

// Wipes the render info along with the flags, so no window pointer outlives the set-up. An object
// without area data is ignored.
void endSetup(Object *obj)
{
    if (AreaData *d = areaData(obj)) {
        d->setup = false;
        d->shown = false;
        d->renderInfo = {};
    }
}

// The method must run before the flags are cleared: a subclass may still call _app, _win or _mleft
// in its Cleanup, and these would give null or 0 once setup is false.
void cleanupObject(Object *obj)
{
    DoMethod(obj, MUIM_Cleanup);
    endSetup(obj);
}

bool isSetUp(Object *obj)
{
    return liveArea(obj) != nullptr;
}

}  // namespace sim::detail

using namespace sim::detail;

// Returns a pointer into the object's own data, not a copy; endSetup blanks what it points to. The
// window field is refreshed on each call, so code that needs it should ask again and not rely on
// an earlier reading.
struct MUI_RenderInfo *muiRenderInfo(Object *obj)
{
    AreaData *d = liveArea(obj);
    if (!d) {
        return nullptr;
    }
    // The window record exists only from the opening's end on.
    d->renderInfo.mri_Window = windowRecord(d->renderInfo.mri_WindowObject);
    return &d->renderInfo;
}

// Null before set-up even when the object already hangs in an application's tree.
Object *_app(Object *obj)
{
    return liveArea(obj) ? applicationOf(obj) : nullptr;
}

// Looks the record up anew, so it does not depend on muiRenderInfo having refreshed mri_Window.
struct Window *_win(Object *obj)
{
    AreaData *d = liveArea(obj);
    return d ? windowRecord(d->renderInfo.mri_WindowObject) : nullptr;
}

// Taken from the render info received at set-up, whereas MUIA_WindowObject asks windowObjectOf and
// also answers for objects that are not set up.
Object *_windowobject(Object *obj)
{
    AreaData *d = liveArea(obj);
    return d ? d->renderInfo.mri_WindowObject : nullptr;
}

// May run a layout, as the other three box accessors do. The 0 for an object that is not set up
// looks the same as a real 0; isSetUp tells them apart.
LONG _left(Object *obj)
{
    AreaData *d = laidOutArea(obj);
    return d ? d->left : 0;
}

LONG _top(Object *obj)
{
    AreaData *d = laidOutArea(obj);
    return d ? d->top : 0;
}

LONG _width(Object *obj)
{
    AreaData *d = laidOutArea(obj);
    return d ? d->width : 0;
}

LONG _height(Object *obj)
{
    AreaData *d = laidOutArea(obj);
    return d ? d->height : 0;
}

// The inner box: the box less the frame and its spacing.
LONG _mleft(Object *obj)
{
    // Without the test an object that is not set up would report its bare inset, such as 4,
    // instead of 0.
    return liveArea(obj) ? _left(obj) + insetsOf(obj).left : 0;
}

LONG _mtop(Object *obj)
{
    return liveArea(obj) ? _top(obj) + insetsOf(obj).top : 0;
}

// Clamped at zero: width 100 with insets of 4 and 4 gives 92, while width 6 gives 0 and not -2.
// Drawing code can therefore use the result as a size without testing for a negative one.
LONG _mwidth(Object *obj)
{
    if (!liveArea(obj)) {
        return 0;
    }
    const Insets in = insetsOf(obj);
    return std::max(LONG {0}, _width(obj) - in.left - in.right);
}

// Same rule as _mwidth, with the top and bottom insets.
LONG _mheight(Object *obj)
{
    if (!liveArea(obj)) {
        return 0;
    }
    const Insets in = insetsOf(obj);
    return std::max(LONG {0}, _height(obj) - in.top - in.bottom);
}
