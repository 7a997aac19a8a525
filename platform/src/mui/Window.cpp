// Window.mui: the root object, opening and closing (set-up and clean-up of
// the whole tree), the close request and the active object.

#include <atomic>
#include <memory>

#include <libraries/mui.h>
#include <proto/exec.h>

#include "mui/Classes.h"
#include "mui/EventHandlers.h"
#include "mui/Toolkit.h"
#include "mui/WindowActivation.h"
#include "render/Layout.h"
#include "render/Measure.h"

namespace sim::detail {

namespace {

// Record and port exist from a successful open() until close(), so a null record means the window
// has no intuition side. renderInfo sits in the instance data because MUIM_Setup is sent its
// address.
struct WindowData {
    std::unique_ptr<struct Window> record;
    struct MsgPort *port = nullptr;
    struct MUI_RenderInfo renderInfo {};
};

class WindowClass;
// Set by the constructor, so that windowRecord, a free function, can reach the instance data
// through data().
WindowClass *windowClass = nullptr;

// Parents before children, siblings in child order. nextInChain relies on this as its cycling
// order.
void collect(Object *obj, std::vector<Object *> &out)
{
    out.push_back(obj);
    for (Object *child : childrenOf(obj)) {
        collect(child, out);
    }
}

// Children before their parents.
void collectPostOrder(Object *obj, std::vector<Object *> &out)
{
    for (Object *child : childrenOf(obj)) {
        collectPostOrder(child, out);
    }
    out.push_back(obj);
}

class WindowClass : public DataClass<WindowData> {
public:
    WindowClass()
        : DataClass(MUIC_Window, MUIC_Notify,
                    {
                        {MUIA_Window_RootObject, Kind::Word},
                        {MUIA_Window_ID, Kind::Int},
                        {MUIA_Window_Title, Kind::TextKept},
                        {MUIA_Window_ScreenTitle, Kind::TextKept},
                        {MUIA_Window_Width, Kind::Int},
                        {MUIA_Window_Height, Kind::Int},
                        {MUIA_Window_AltWidth, Kind::Int},
                        {MUIA_Window_AltHeight, Kind::Int},
                        {MUIA_Window_Open, Kind::Bool, SG},
                        {MUIA_Window_CloseRequest, Kind::Bool, G, 0, true},
                        {MUIA_Window_ActiveObject, Kind::Word},
                        {MUIA_Window_DefaultObject, Kind::Word},
                        {MUIA_Window_DisableKeys, Kind::Int},
                        {MUIA_Window_Window, Kind::Word, G},
                    })
    {
        windowClass = this;
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        // A window made is laid out once it opens, and that first layout
        // needs the render module and the fonts: the task that made the
        // first window prepares them while it waits for programs' output
        // (the start's git commands), instead of after them.
        static std::atomic<bool> fontsLeft{false};
        // exchange returns the old value, so exactly one caller sees false and does the
        // preparation, even when several tasks make windows at once.
        if (!fontsLeft.exchange(true)) {
            prepareFirstLayoutWhileWaiting();
        }
        Object *root = nullptr;
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Window_RootObject) {
                root = reinterpret_cast<Object *>(value);
            }
        });
        // A window without a root, or with one that attachChild refuses, fails its creation. If
        // the tag occurs twice, the last one counts.
        return root && attachChild(obj, root, -1);
    }

    // Closing comes first because close() walks the tree to hide it and clean it up, which needs
    // the children alive. Open is then stored quietly, so no notification fires from a window
    // being disposed.
    void dispose(struct IClass *, Object *obj) override
    {
        if (windowOpen(obj)) {
            close(obj);
            storeQuietly(obj, MUIA_Window_Open, FALSE);
        }
        windowGone(obj);
        dropEventHandlers(obj);
        disposeChildren(obj);
        // Last: disposing the children tells the layout of each.
        forgetWindowLayout(obj);
    }

    // Opening and closing happen here, before the new value is stored, so a refused opening leaves
    // MUIA_Window_Open as it was. Work that needs the new state stored waits for changed().
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool initial) override
    {
        // create() has already linked the root, so the creation values need no work here.
        if (initial) {
            return true;
        }
        switch (attr) {
        case MUIA_Window_Open: {
            const bool want = low32(value) != 0;
            // Setting the state the window already has is ignored, so the tree is never set up or
            // cleaned up twice in a row.
            if (want == windowOpen(obj)) {
                return false;
            }
            if (want) {
                return open(obj);
            }
            close(obj);
            return true;
        }
        case MUIA_Window_RootObject: {
            // Only a closed window changes its root; the old one is
            // detached, not disposed.
            if (windowOpen(obj)) {
                return false;
            }
            Object *old = rootOf(obj);
            auto *root = reinterpret_cast<Object *>(value);
            // The same root already has this window as its parent, and attachChild would refuse
            // it.
            if (root == old) {
                return true;
            }
            // The new root is linked before the old one is let go, so a refusal leaves the window
            // with its old root.
            if (root && !attachChild(obj, root, -1)) {
                return false;
            }
            if (old) {
                detachChild(obj, old);
            }
            return true;
        }
        case MUIA_Window_ActiveObject:
            // The request is replaced by the object it selects, so the store holds an object or
            // NULL and not the special value.
            if (low32(value) == MUIV_Window_ActiveObject_Next) {
                value = reinterpret_cast<IPTR>(nextInChain(obj));
            }
            return true;
        default:
            return true;
        }
    }

    void changed(Object *obj, ULONG attr, IPTR oldValue, IPTR newValue) override
    {
        switch (attr) {
        case MUIA_Window_Open:
            // By now the attribute reads as open, which visible() depends on.
            if (newValue) {
                showSubtree(rootOf(obj));
                windowActivated(obj);
                invalidate(obj, Change::WindowOpened);
            } else {
                windowGone(obj);
                invalidate(obj, Change::WindowClosed);
            }
            break;
        case MUIA_Window_ActiveObject:
            // A closed window only remembers the object; the messages go out while it is open.
            if (windowOpen(obj)) {
                DoMethod(reinterpret_cast<Object *>(oldValue), MUIM_GoInactive, 0);
                DoMethod(reinterpret_cast<Object *>(newValue), MUIM_GoActive, 0);
            }
            break;
        default:
            break;
        }
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        return eventHandlerMethod(obj, msg, result);
    }

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        // Answered from the record and not from the store, so it reads NULL whenever the window is
        // closed.
        if (attr == MUIA_Window_Window) {
            out = reinterpret_cast<IPTR>(data(obj).record.get());
            return true;
        }
        return false;
    }

private:
    // Set-up of the whole tree; the window stays closed when any object
    // refuses, after every object already set up has been cleaned up.
    bool open(Object *obj)
    {
        if (!applicationOf(obj)) {
            return false;
        }
        WindowData &d = data(obj);
        Object *root = rootOf(obj);
        d.renderInfo = {};
        d.renderInfo.mri_WindowObject = obj;
        // Zero means some object refused. The record and port are not made yet, so only the
        // objects need undoing.
        if (!DoMethod(root, MUIM_Setup, &d.renderInfo)) {
            std::vector<Object *> all;
            collectPostOrder(root, all);
            for (Object *o : all) {
                // The refusal may have come midway, so some objects were never set up. The state
                // is tested just before each clean-up, so no object is cleaned up twice.
                if (isSetUp(o)) {
                    cleanupObject(o);
                }
            }
            return false;
        }
        d.record = std::make_unique<struct Window>();
        d.port = CreateMsgPort();
        d.record->UserPort = d.port;
        // Title and size are copied from the attributes at each opening.
        d.record->Title = reinterpret_cast<CONST_STRPTR>(readAttr(obj, MUIA_Window_Title));
        d.record->Width = static_cast<WORD>(low32(readAttr(obj, MUIA_Window_Width)));
        d.record->Height = static_cast<WORD>(low32(readAttr(obj, MUIA_Window_Height)));
        return true;
    }

    // Undoes open() in reverse: deactivate, hide, clean up, then free the port and the record.
    // MUIA_Window_Open still reads TRUE throughout, since the caller stores the new value
    // afterwards.
    void close(Object *obj)
    {
        WindowData &d = data(obj);
        Object *root = rootOf(obj);
        if (auto *active = reinterpret_cast<Object *>(readAttr(obj, MUIA_Window_ActiveObject))) {
            DoMethod(active, MUIM_GoInactive, 0);
            // Stored quietly because the window still counts as open: an ordinary set would reach
            // changed() and send MUIM_GoInactive again.
            storeQuietly(obj, MUIA_Window_ActiveObject, 0);
        }
        // An open file requester of the window is cancelled.
        std::vector<Object *> all;
        collect(root, all);
        for (Object *o : all) {
            if (isA(o, MUIC_Popasl) && readAttr(o, MUIA_Popasl_Active) == 1) {
                setAsUser(o, MUIA_Popasl_Active, FALSE);
            }
        }
        hideSubtree(root);
        cleanupObject(root);
        dropEventHandlers(obj);
        if (d.port) {
            // The record's UserPort points at this port, so both go together, after the tree has
            // finished its hiding and clean-up.
            DeleteMsgPort(d.port);
            d.port = nullptr;
        }
        d.record.reset();
    }

    // The next visible, enabled object of the cycle chain after the active
    // one, in tree order, wrapping; NULL when there is none.
    Object *nextInChain(Object *obj)
    {
        std::vector<Object *> all;
        collect(rootOf(obj), all);
        std::vector<Object *> chain;
        for (Object *o : all) {
            // visible() requires an open window, so in a closed one the chain is empty and the
            // result is NULL.
            if (areaData(o) && low32(readAttr(o, MUIA_CycleChain)) != 0 && visible(o) && enabled(o)) {
                chain.push_back(o);
            }
        }
        if (chain.empty()) {
            return nullptr;
        }
        auto *current = reinterpret_cast<Object *>(readAttr(obj, MUIA_Window_ActiveObject));
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] == current) {
                // With three objects and the last active, (2 + 1) % 3 gives 0, the first again. A
                // chain of one returns the same object.
                return chain[(i + 1) % chain.size()];
            }
        }
        // Reached when nothing is active or the active object is not in the chain, for example
        // because it was disabled.
        return chain.front();
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeWindowClass()
{
    return std::make_unique<WindowClass>();
}

// Reads the stored attribute, so it changes only after open() or close() has returned, not while
// they run.
bool windowOpen(Object *win)
{
    return isA(win, MUIC_Window) && readAttr(win, MUIA_Window_Open) == 1;
}

struct Window *windowRecord(Object *win)
{
    // The class check must come before data(), which would otherwise read another class's object
    // as a WindowData.
    if (!windowClass || !isA(win, MUIC_Window)) {
        return nullptr;
    }
    return windowClass->data(win).record.get();
}

}  // namespace sim::detail
