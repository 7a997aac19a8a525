// Application.mui: windows and menu strip, return ids, the input method,
// sleep nesting and timer input handlers on a virtual clock.

#include <algorithm>

#include <proto/exec.h>
#include <proto/muimaster.h>

#include "mui/Classes.h"
#include "mui/Script.h"
#include "mui/Toolkit.h"
#include "mui/classes/Terminal.h"

namespace sim::detail {

namespace {

// One added input handler and its schedule. Times are milliseconds on the owning application's
// virtual clock, so nothing here fires by itself; runDue has to be called to make ticks happen.
struct Handler {
    // Kept purely as the identity that findHandler compares. It is not dereferenced after the add.
    struct MUI_InputHandlerNode *node;
    // Copied at the add, so a tick never reads a node inside a disposed
    // object's block.
    Object *object;
    ULONG method;
    // At least 1: the add raises a zero ihn_millis, since a handler with no interval would stay
    // due and runDue would never leave its loop.
    ULONG interval;
    // Absolute time of the next tick, not the time remaining.
    ULONG due;
};

// Per-application state, shared by the methods of the class and by the free functions at the end,
// which reach it through appData.
struct AppData {
    // Return ids not yet delivered, oldest first. NewInput takes one per call, drainReturnIds
    // takes the lot.
    std::deque<ULONG> ids;
    // Nesting depth of sleep requests; normalize keeps it from going below zero.
    LONG sleep = 0;
    std::vector<Handler> handlers;
    // Moved by runDue alone, which takes a maximum so that the clock does not run backwards.
    ULONG clock = 0;
    // Header handed out for MUIA_Application_WindowList. The linked nodes lie inside the window
    // objects, so the list owns nothing.
    struct List windowList {};
    // Stays -1 when no signal could be allocated; NewInput then reports an empty mask.
    BYTE signalBit = -1;
};

class ApplicationClass;
// Set by the class constructor, so the free functions below can find instance data; null until the
// class is made.
ApplicationClass *applicationClass = nullptr;

// The toolkit's own about requester: what it is and its version, over the
// window it was asked from.
void showAbout(Object *app, Object *window)
{
    static constexpr const char *Body =
        "\033c\033bMUI\033n\n"
        "\033cthe object-oriented user interface toolkit\n"
        "\033cmuimaster.library %ld (the stand-in on this host)";
    // One word per format directive in Body; the single entry fills its %ld.
    const IPTR words[] = {static_cast<IPTR>(MUIMASTER_VMIN)};
    MUI_RequestA(app, window, 0, "About MUI", "_OK", Body, const_cast<IPTR *>(words));
}

// Live applications in creation order (never destroyed: objects may be
// disposed by other singletons at exit).
std::function<void(Object *)> &inputPump()
{
    static auto *pump = new std::function<void(Object *)>;
    return *pump;
}

// Filled at the end of create and erased at the end of dispose, so an application whose creation
// failed is not listed, while one being torn down still is.
std::vector<Object *> &registry()
{
    static auto *apps = new std::vector<Object *>;
    return *apps;
}

class ApplicationClass : public DataClass<AppData> {
public:
    ApplicationClass()
        : DataClass(MUIC_Application, MUIC_Notify,
                    {
                        {MUIA_Application_Title, Kind::TextKept, IG},
                        {MUIA_Application_Version, Kind::TextKept, IG},
                        {MUIA_Application_Copyright, Kind::TextKept, IG},
                        {MUIA_Application_Author, Kind::TextKept, IG},
                        {MUIA_Application_Description, Kind::TextKept, IG},
                        {MUIA_Application_Base, Kind::TextKept, IG},
                        {MUIA_Application_UsedClasses, Kind::Word, IG},
                        {MUIA_Application_SingleTask, Kind::Bool, IG},
                        {MUIA_Application_Menustrip, Kind::Word, IG},
                        {MUIA_Application_WindowList, Kind::Word, G},
                        {MUIA_Application_Sleep, Kind::Bool, SG},
                    })
    {
        applicationClass = this;
    }

    // Attaches the windows, then the strip, and registers the application last, when nothing can
    // fail any more.
    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        Object *strip = nullptr;
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Application_Menustrip) {
                strip = reinterpret_cast<Object *>(value);
            }
        });
        if (!createChildren(obj, tags, MUIA_Application_Window)) {
            // The strip is not yet attached when the windows fail, so nothing else would free it.
            // One that already has a parent is left to that parent.
            if (strip && !parentOf(strip)) {
                DisposeObject(strip);
            }
            return false;
        }
        // The strip follows the windows, so FindUData searches it last.
        if (strip) {
            attachChild(obj, strip, -1);
        }
        AppData &d = data(obj);
        NewList(&d.windowList);
        d.signalBit = AllocSignal(-1);
        registry().push_back(obj);
        return true;
    }

    // Order matters: windows are closed while they and the application's data still exist, then
    // the children go, and the signal bit is given back after the script has been told.
    void dispose(struct IClass *, Object *obj) override
    {
        for (Object *win : windowsOf(obj)) {
            if (windowOpen(win)) {
                SetAttrs(win, MUIA_Window_Open, FALSE);
            }
        }
        disposeChildren(obj);
        scriptApplicationGone(obj);
        AppData &d = data(obj);
        if (d.signalBit >= 0) {
            FreeSignal(d.signalBit);
        }
        std::erase(registry(), obj);
    }

    // Turns a sleep write into a nesting count and rewrites the value to say whether any sleep
    // remains. TRUE, TRUE, FALSE gives counts 1, 2, 1 and the value stays 1; one more FALSE gives
    // 0. A FALSE at zero records an error and leaves the count alone.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool initial) override
    {
        if (attr != MUIA_Application_Sleep || initial) {
            return true;
        }
        AppData &d = data(obj);
        if (low32(value) != 0) {
            ++d.sleep;
        } else if (d.sleep == 0) {
            recordError("handler", "the application's sleep count went below zero", obj);
            return false;
        } else {
            --d.sleep;
        }
        value = d.sleep > 0 ? 1 : 0;
        return true;
    }

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        if (attr != MUIA_Application_WindowList) {
            return false;
        }
        // Rebuilt on every read: the windows linked through their object
        // nodes, in list order.
        struct List *list = &data(obj).windowList;
        NewList(list);
        for (Object *win : windowsOf(obj)) {
            // Appends at the tail by hand. In an empty Exec list lh_TailPred points at the header
            // itself, so the write through last sets lh_Head and the first window needs no special
            // case.
            auto *node = &_OBJECT(win)->o_Node;
            auto *last = reinterpret_cast<struct MinNode *>(list->lh_TailPred);
            node->mln_Succ = reinterpret_cast<struct MinNode *>(&list->lh_Tail);
            node->mln_Pred = last;
            last->mln_Succ = node;
            list->lh_TailPred = reinterpret_cast<struct Node *>(node);
        }
        out = reinterpret_cast<IPTR>(list);
        return true;
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        // Messages are read as an array of words: w[0] is the method id, w[1] the first argument.
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        AppData &d = data(obj);
        result = 0;
        switch (msg->MethodID) {
        // One turn of the program's main loop. It runs the pump, refits terminals, and then, while
        // no id is waiting, the due ticks and after them the script; at most one id is returned.
        case MUIM_Application_NewInput: {
            if (inputPump()) {
                inputPump()(obj);
                // The pump may run code that disposes the application; d would then refer to freed
                // data.
                if (isDisposed(obj)) {
                    return true;
                }
            }
            fitTerminalsToBoxes();
            if (isDisposed(obj)) {
                return true;
            }
            // Passing the current clock runs ticks that are already due without letting time pass.
            // Waiting ids come first, so a backlog holds back both ticks and script.
            if (d.ids.empty()) {
                runDue(obj, d.clock);
            }
            if (d.ids.empty()) {
                scriptTurn(obj, d.signalBit);
            }
            if (!d.ids.empty()) {
                result = d.ids.front();
                d.ids.pop_front();
            }
            // A mask of 0 tells the caller's loop not to wait but to call again, because more ids
            // are queued. With the queue empty, signal bit 20 gives 0x100000. A null pointer is
            // skipped.
            if (auto *signals = reinterpret_cast<ULONG *>(w[1])) {
                *signals = !d.ids.empty() || d.signalBit < 0 ? 0 : (1UL << d.signalBit);
            }
            return true;
        }
        case MUIM_Application_ReturnID:
            d.ids.push_back(static_cast<ULONG>(w[1]));
            result = TRUE;
            return true;
        case MUIM_Application_AboutMUI:
            logs().about.push_back({obj, reinterpret_cast<Object *>(w[1])});
            showAbout(obj, reinterpret_cast<Object *>(w[1]));
            return true;
        // Load and Save leave just a journal entry; no settings are read or written and the result
        // stays 0.
        case MUIM_Application_Load:
            logs().journal.push_back({obj, "Load"});
            return true;
        case MUIM_Application_Save:
            logs().journal.push_back({obj, "Save"});
            return true;
        // Result is TRUE only for a new node. A second add of the same node records an error and
        // keeps the first schedule.
        case MUIM_Application_AddInputHandler: {
            auto *node = reinterpret_cast<struct MUI_InputHandlerNode *>(w[1]);
            if (!node) {
                return true;
            }
            if (findHandler(d, node) != d.handlers.end()) {
                recordError("handler", "an input handler was added twice", obj);
                return true;
            }
            const ULONG interval = node->ihn_millis ? node->ihn_millis : 1;
            // The first tick comes one full interval after the add: at clock 250 with interval 100
            // it is due at 350.
            d.handlers.push_back({node, node->ihn_Object, node->ihn_Method, interval, d.clock + interval});
            result = TRUE;
            return true;
        }
        // Matches by node address, so the program must pass the very node it added.
        case MUIM_Application_RemInputHandler: {
            auto *node = reinterpret_cast<struct MUI_InputHandlerNode *>(w[1]);
            auto it = findHandler(d, node);
            if (it == d.handlers.end()) {
                recordError("handler", "an input handler was removed that was not added", obj);
                return true;
            }
            d.handlers.erase(it);
            result = TRUE;
            return true;
        }
        case MUIM_Application_CheckRefresh:
            invalidate(obj, Change::CheckRefresh);
            return true;
        default:
            return false;
        }
    }

    // Filters out the menu strip, which is a child too. The result is a separate vector, so a
    // caller may close windows while walking it.
    std::vector<Object *> windowsOf(Object *obj) const
    {
        std::vector<Object *> wins;
        for (Object *child : childrenOf(obj)) {
            if (isA(child, MUIC_Window)) {
                wins.push_back(child);
            }
        }
        return wins;
    }

    // Runs, in order of due time, every tick due up to the given time; a
    // handler removed meanwhile is skipped. The clock ends at `until`.
    void runDue(Object *obj, ULONG until)
    {
        // Each round fetches the data and searches afresh, since the method just called may have
        // added or removed handlers. From clock 0 up to 100, handlers of 30 and 50 tick at 30, 50,
        // 60, 90 and 100.
        for (;;) {
            AppData &d = data(obj);
            auto next = d.handlers.end();
            for (auto it = d.handlers.begin(); it != d.handlers.end(); ++it) {
                // The strict comparison lets the handler added earlier go first when two are due
                // at the same time.
                if (it->due <= until && (next == d.handlers.end() || it->due < next->due)) {
                    next = it;
                }
            }
            if (next == d.handlers.end()) {
                break;
            }
            d.clock = std::max(d.clock, next->due);
            // Rescheduled, and target and method copied, before the call: the handler may change
            // the vector and leave next dangling, and a nested runDue must not repeat this tick.
            next->due += next->interval;
            Object *target = next->object;
            const ULONG method = next->method;
            DoMethod(target, method);
            if (isDisposed(obj)) {
                return;
            }
        }
        // The maximum keeps the later time if a nested run has already moved the clock past until.
        data(obj).clock = std::max(data(obj).clock, until);
    }

private:
    static std::vector<Handler>::iterator findHandler(AppData &d, struct MUI_InputHandlerNode *node)
    {
        return std::find_if(d.handlers.begin(), d.handlers.end(), [&](const Handler &h) { return h.node == node; });
    }
};

// Null for an object that is not an application, which lets the functions below fall back to a
// neutral answer.
AppData *appData(Object *app)
{
    return applicationClass && isA(app, MUIC_Application) ? &applicationClass->data(app) : nullptr;
}

}  // namespace

std::unique_ptr<BuiltinClass> makeApplicationClass()
{
    return std::make_unique<ApplicationClass>();
}

bool appSleeping(Object *app)
{
    AppData *d = appData(app);
    return d && d->sleep > 0;
}

void queueReturnId(Object *app, ULONG id)
{
    if (AppData *d = appData(app)) {
        d->ids.push_back(id);
    }
}

// Empties the queue in arrival order, so a later NewInput does not see these ids again.
std::vector<ULONG> drainReturnIds(Object *app)
{
    std::vector<ULONG> ids;
    if (AppData *d = appData(app)) {
        ids.assign(d->ids.begin(), d->ids.end());
        d->ids.clear();
    }
    return ids;
}

Object *appMenustrip(Object *app)
{
    return appData(app) ? reinterpret_cast<Object *>(readAttr(app, MUIA_Application_Menustrip)) : nullptr;
}

// Walks a copy because a tick may create or dispose applications and so change the registry.
// Clocks are independent: readings of 100 and 40 advanced by 60 become 160 and 100.
void advanceClocks(ULONG ms)
{
    for (Object *app : std::vector<Object *>(registry())) {
        if (AppData *d = appData(app)) {
            applicationClass->runDue(app, d->clock + ms);
        }
    }
}

std::vector<Object *> applications()
{
    return registry();
}

BYTE appSignalBit(Object *app)
{
    AppData *d = appData(app);
    return d ? d->signalBit : -1;
}

// Returns -1 with no handlers and 0 when a tick is overdue. At clock 200 with ticks due at 260 and
// 230 the answer is 30.
LONG msUntilNextTick(Object *app)
{
    AppData *d = appData(app);
    if (!d || d->handlers.empty()) {
        return -1;
    }
    ULONG next = d->handlers.front().due;
    for (const Handler &h : d->handlers) {
        next = std::min(next, h.due);
    }
    return next <= d->clock ? 0 : static_cast<LONG>(next - d->clock);
}

// An empty function switches the pump off, as NewInput tests it before calling.
void setInputPump(std::function<void(Object *)> pump)
{
    inputPump() = std::move(pump);
}

std::vector<TimerInfo> timersOf(Object *app)
{
    std::vector<TimerInfo> out;
    if (AppData *d = appData(app)) {
        for (const Handler &h : d->handlers) {
            out.push_back({h.object, h.method, static_cast<UWORD>(h.interval), h.due});
        }
    }
    return out;
}

}  // namespace sim::detail
