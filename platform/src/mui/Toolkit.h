#pragma once

// The toolkit's internal model, shared by the built-in classes, the driver
// and the inspector. Not visible to the program.
//
// A built-in class is a BuiltinClass held in its IClass's cl_Private. Its
// instance data is a C++ record constructed in place at OM_NEW and destroyed
// at OM_DISPOSE. Attributes are described by AttrSpec rows; every value
// lives in the object's attribute store (NotifyData), so OM_SET and OM_GET
// are one engine that walks the built-in part of the class chain per tag.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <clib/alib_protos.h>
#include <intuition/classes.h>
#include <libraries/mui.h>
#include <proto/intuition.h>
#include <utility/tagitem.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "mui/AttributeStore.h"

namespace sim::detail {

using sim::SIMA_Label;
using sim::SIMA_LabelFlags;

enum class Kind {
    Int,       // a LONG/ULONG word, kept sign-extended from its low 32 bits
    Bool,      // 0 or 1
    Word,      // a pointer-wide word kept as given (objects, hooks, pointers)
    TextCopy,  // the class keeps its own copy; NULL stores ""
    TextKept,  // the caller's pointer
};

enum Access : unsigned { I = 1, S = 2, G = 4, ISG = 7, IS = 3, SG = 6, IG = 5 };

struct AttrSpec {
    ULONG id;
    Kind kind;
    unsigned access = ISG;
    IPTR def = 0;
    // Fires on every set (event attributes, string contents).
    bool event = false;
};

// One notification rule, with its words copied.
struct Rule {
    ULONG attr;
    ULONG trigger;
    Object *target;
    std::vector<IPTR> words;
    bool killed = false;
};

// Notify's instance data: what every toolkit object keeps.
struct NotifyData {
    AttributeStore store;
    std::map<ULONG, std::string> texts;      // copies of TextCopy attributes
    std::map<ULONG, std::string> formatted;  // texts made by MUIM_SetAsString
    std::vector<std::shared_ptr<Rule>> rules;
    Object *parent = nullptr;
    std::vector<Object *> children;
};

// Area's instance data.
struct AreaData {
    bool setup = false;
    bool shown = false;
    LONG left = 0, top = 0, width = 0, height = 0;
    struct MUI_RenderInfo renderInfo {};
    // A text's minimum width as it was settled for its window's opening
    // (textOpening; 0: not yet): what it showed at the first layout.
    ULONG textOpening = 0;
    LONG textMinW = 0;
};

class BuiltinClass {
public:
    BuiltinClass(const char *name, const char *superName, std::vector<AttrSpec> specs);
    virtual ~BuiltinClass() = default;

    const char *name() const { return className; }
    const char *superName() const { return superClassName; }
    struct IClass *iclass() const { return cls; }
    virtual ULONG dataSize() const { return 0; }

    // In-place construction and destruction of the instance data.
    virtual void construct(Object *, void *) {}
    virtual void destruct(Object *, void *) {}
    // Reads the class's special creation tags (children ...). False fails
    // the creation. Runs before the class's attribute rows are applied.
    virtual bool create(struct IClass *, Object *, struct TagItem *) { return true; }
    // Releases what the class owns (children ...), before destruct.
    virtual void dispose(struct IClass *, Object *) {}
    // Adjusts a value before it is stored; false ignores the tag.
    virtual bool normalize(Object *, ULONG, IPTR &, bool /*initial*/) { return true; }
    // Side effects of a stored change, before notifications fire.
    virtual void changed(Object *, ULONG, IPTR /*oldValue*/, IPTR /*newValue*/) {}
    // Computed attributes; true when answered.
    virtual bool get(Object *, ULONG, IPTR &) { return false; }
    // Methods of the class; true when handled.
    virtual bool method(struct IClass *, Object *, Msg, IPTR &) { return false; }

    const AttrSpec *spec(ULONG id) const;
    const std::vector<AttrSpec> &specs() const { return attrSpecs; }

    void attach(struct IClass *cl) { cls = cl; }

private:
    const char *className;
    const char *superClassName;
    std::vector<AttrSpec> attrSpecs;
    // The rows' ids with their places, sorted by id (the first row of an id
    // first): every attribute read or written asks each class of the
    // object's chain for its row.
    std::vector<std::pair<ULONG, std::size_t>> specIndex;
    struct IClass *cls = nullptr;
};

template <typename D>
class DataClass : public BuiltinClass {
public:
    using BuiltinClass::BuiltinClass;
    ULONG dataSize() const override { return sizeof(D); }
    void construct(Object *, void *p) override { new (p) D(); }
    void destruct(Object *, void *p) override { static_cast<D *>(p)->~D(); }
    D &data(Object *o) const { return *static_cast<D *>(INST_DATA(iclass(), o)); }
};

// ---- registry (Registry.cpp)
struct IClass *registerBuiltin(std::unique_ptr<BuiltinClass> bc);
struct IClass *findClass(const char *name);
BuiltinClass *builtinOf(struct IClass *cl);
struct IClass *notifyClass();
struct IClass *areaClass();
// The nearest registered class name of the object's class.
std::string registeredName(struct IClass *cl);
bool isA(Object *obj, const char *className);
bool isA(Object *obj, struct IClass *cl);
// Failure injection: consumes one pending failure of (what, name).
bool takeFailure(const std::string &what, const std::string &name);

// ---- object core (Boopsi.cpp)
extern struct IClass poisonClass;
bool isDisposed(Object *obj);
std::vector<Object *> liveObjects();
IPTR callDispatcher(struct IClass *cl, Object *obj, Msg msg);
void recordCurrentException();

// ---- attribute engine and notifications (Notify.cpp)
NotifyData *notifyData(Object *obj);      // NULL for objects outside the toolkit
AreaData *areaData(Object *obj);          // NULL for non-Area objects
IPTR engineSet(struct IClass *start, Object *obj, struct TagItem *tags);
IPTR engineGet(struct IClass *start, Object *obj, ULONG attr, IPTR *storage);
// Stores one value as a user action would (any access), with notifications.
void setAsUser(Object *obj, ULONG attr, IPTR value);
// The object whose notification the calling thread is delivering (the
// innermost one), or NULL outside a notification.
Object *notifyingObject();
// Stores without notification and without access checks.
void storeQuietly(Object *obj, ULONG attr, IPTR value);
// Applies the class's rows to creation tags (no notification).
void applyCreationTags(BuiltinClass *bc, Object *obj, struct TagItem *tags);
IPTR readAttr(Object *obj, ULONG attr);
std::string readText(Object *obj, ULONG attr);
// A window's root object.
inline Object *rootOf(Object *win)
{
    return reinterpret_cast<Object *>(readAttr(win, MUIA_Window_RootObject));
}

// ---- tree (Family.cpp)
Object *parentOf(Object *obj);
const std::vector<Object *> &childrenOf(Object *obj);
// Links a child at index (-1: the end). Refuses and records a second parent
// or a cycle; false when refused.
bool attachChild(Object *parent, Object *child, long index);
bool detachChild(Object *parent, Object *child);
// Disposes every child in child order (used by Family, Group, Window ...).
void disposeChildren(Object *obj);
Object *windowObjectOf(Object *obj);
Object *applicationOf(Object *obj);
// Visible in an open window: ShowMe on it and its ancestors, the active
// page of every page group above, and the window open.
bool visible(Object *obj);
bool enabled(Object *obj);
// Sends MUIM_Show / MUIM_Hide to the subtree where that changes the state.
void showSubtree(Object *obj);
void hideSubtree(Object *obj);
bool isPageHidden(Object *group, Object *child);

// ---- set-up protocol (Area.cpp)
// Sends MUIM_Cleanup; the object's set-up state (render info, _app() ...)
// ends only once the true class's cleanup has returned, so a custom class
// can still remove its timers there.
void cleanupObject(Object *obj);
// Ends the set-up state without a message (a failed MUIM_Setup).
void endSetup(Object *obj);
bool isSetUp(Object *obj);

// ---- windows (Window.cpp)
bool windowOpen(Object *win);
// The window's intuition record while it is open, otherwise NULL.
struct Window *windowRecord(Object *win);

// ---- application (Application.cpp)
bool appSleeping(Object *app);
void queueReturnId(Object *app, ULONG id);
std::vector<ULONG> drainReturnIds(Object *app);
Object *appMenustrip(Object *app);
// Moves every application's clock on and runs the ticks that fall due.
void advanceClocks(ULONG ms);
// Every live application, in creation order.
std::vector<Object *> applications();
std::vector<TimerInfo> timersOf(Object *app);
// The application's signal bit (-1 when it has none).
BYTE appSignalBit(Object *app);
// Milliseconds of the application's clock until its next tick; -1 when it
// has no timer.
LONG msUntilNextTick(Object *app);
// Runs first in every MUIM_Application_NewInput (the desktop's event
// pump); empty headless. An exception it throws leaves the input call.
void setInputPump(std::function<void(Object *app)> pump);

// ---- menus (Menu.cpp)
// A menu choice: the check flip or set, then Trigger.
void applyMenuChoice(Object *item);
// "" when the item can be chosen, otherwise why not.
std::string menuRefusal(Object *item);
std::vector<MenuEntry> menuTree(Object *strip);
// A person's choice of one item of the application's menu, refused as the
// driver's chooseMenu refuses it; a non-zero UserData is queued as a
// return id.
Result chooseMenuItem(Object *app, Object *item);

// ---- logs and answer queues (Requester.cpp)
struct RequesterAnswer {
    bool byNumber = true;
    LONG number = 0;
    std::string label;
};

struct Logs {
    std::vector<RequesterRecord> requesters;
    std::vector<PopupRecord> popups;
    std::vector<FileRequesterRecord> fileRequesters;
    std::vector<AboutRecord> about;
    std::vector<JournalRecord> journal;
    std::deque<RequesterAnswer> requesterAnswers;
    std::deque<PopupAnswer> popupAnswers;
};
Logs &logs();

// ---- errors and invalidation (Errors.cpp)
void recordError(const std::string &kind, const std::string &message, Object *obj);
// Records a "library-closed" error when muimaster.library is not open: on the
// platform such a call would crash.
void checkLibraryOpen(const char *call);
enum class Change { Attribute, ChildAdded, ChildRemoved, WindowOpened, WindowClosed, ListRedrawn, Update, CheckRefresh };
// `detail` is the attribute of an Attribute change, the row of a list
// redrawn for one entry, or kWholeObject.
constexpr ULONG kWholeObject = 0xffffffffUL;
void invalidate(Object *obj, Change what, ULONG detail = kWholeObject);
// Observers inside the stand-in (the window pictures) see every
// invalidation, after the layout and before the renderer hook.
void addInvalidationObserver(std::function<void(Object *, Change, ULONG)> fn);

// ---- formatting (Format.cpp): %s %ld %lu %lx %d %u %x %c %% with - 0 width.
std::string formatWords(Object *obj, const char *format, const IPTR *words, size_t count);

// Walks a tag list, following TAG_IGNORE, TAG_MORE and TAG_SKIP.
template <typename F>
void forEachTag(struct TagItem *tags, F &&fn)
{
    while (tags) {
        switch (tags->ti_Tag) {
        case TAG_DONE:
            return;
        case TAG_IGNORE:
            ++tags;
            break;
        case TAG_MORE:
            tags = reinterpret_cast<struct TagItem *>(tags->ti_Data);
            break;
        case TAG_SKIP:
            tags += tags->ti_Data + 1;
            break;
        default:
            fn(tags->ti_Tag, tags->ti_Data);
            ++tags;
            break;
        }
    }
}

// The nearest built-in class of the object's class chain.
struct IClass *builtinStart(Object *obj);

// Low 32 bits of a word, as the toolkit reads integers.
inline LONG low32(IPTR v) { return static_cast<LONG>(static_cast<ULONG>(v & 0xffffffffu)); }
inline IPTR signWord(LONG v) { return static_cast<IPTR>(static_cast<SIPTR>(v)); }

}  // namespace sim::detail
