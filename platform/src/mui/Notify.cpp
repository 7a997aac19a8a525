// Notify.mui: the attribute store, the set/get engine, notifications and the
// generic methods every toolkit object has.

#include <cstring>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// Keeps each object's attribute values in one store and runs sets through a common path.
// engineSet, setAsUser, applyCreationTags and storeQuietly end in setOne, which finds the
// declaring class, lets it normalize the value, stores it, then reports the change and calls fire.
// fire sends the messages of the matching notification rules, and the methods they reach may set
// further attributes and so come back here. Reads go through engineGet, which asks the classes
// from the most derived upwards. The engine ignores an object that has no Notify data.
constexpr int kMaxDepth = 64;
int notifyDepth = 0;
// The object whose notification this thread is delivering, innermost first.
thread_local Object *deliveringFor = nullptr;

// Saves the previous object and puts it back, so that after a nested delivery notifyingObject
// names the outer object again.
struct DeliveringScope {
    explicit DeliveringScope(Object *obj) : outer(deliveringFor) { deliveringFor = obj; }
    ~DeliveringScope() { deliveringFor = outer; }
    DeliveringScope(const DeliveringScope &) = delete;
    DeliveringScope &operator=(const DeliveringScope &) = delete;
    Object *outer;
};

struct DepthScope {
    DepthScope() { ++notifyDepth; }
    ~DepthScope() { --notifyDepth; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;
};

struct Found {
    BuiltinClass *owner = nullptr;
    const AttrSpec *spec = nullptr;
};

// Walks from start towards the root and takes the nearest class that declares attr, so a subclass
// may redeclare an attribute with another kind or default. Custom classes on the way have no table
// and are skipped.
Found findSpec(struct IClass *start, ULONG attr)
{
    for (struct IClass *cl = start; cl; cl = cl->cl_Super) {
        if (BuiltinClass *bc = builtinOf(cl)) {
            if (const AttrSpec *s = bc->spec(attr)) {
                return {bc, s};
            }
        }
    }
    return {};
}

const char *const kEmpty = "";

IPTR storedValue(NotifyData &nd, ULONG attr, const AttrSpec *spec)
{
    auto it = nd.store.find(attr);
    if (it != nd.store.end()) {
        return it->second;
    }
    // Text that was never set reads as an empty string rather than null, which the strcmp in
    // setOne relies on.
    if (spec && spec->kind == Kind::TextCopy && spec->def == 0) {
        return reinterpret_cast<IPTR>(kEmpty);
    }
    return spec ? spec->def : 0;
}

void fire(Object *obj, ULONG attr, IPTR value)
{
    NotifyData *nd = notifyData(obj);
    if (!nd) {
        return;
    }
    // Delivery works on a copy of the list because the called methods may add or remove rules. A
    // rule added meanwhile waits for the next change; one removed meanwhile stays in memory
    // through the shared pointer but is skipped by its killed mark.
    std::vector<std::shared_ptr<Rule>> snapshot;
    for (const auto &rule : nd->rules) {
        if (rule->attr == attr && !rule->killed) {
            snapshot.push_back(rule);
        }
    }
    if (snapshot.empty()) {
        return;
    }
    // Attributes that keep changing each other would recurse without end. 64 nested deliveries are
    // allowed; the next one is recorded and dropped, though the value that caused it is already
    // stored.
    if (notifyDepth >= kMaxDepth) {
        recordError("notify-loop", "notifications nest deeper than 64 levels on attribute " + std::to_string(attr), obj);
        return;
    }
    DepthScope depth;
    const ULONG low = static_cast<ULONG>(value & 0xffffffffu);
    for (const auto &rule : snapshot) {
        if (rule->killed) {
            continue;
        }
        // Only the low 32 bits are compared. A Bool attribute set to 5 arrives here as 1, because
        // setOne has already reduced it, and so matches a trigger of TRUE.
        if (rule->trigger != static_cast<ULONG>(MUIV_EveryTime) && rule->trigger != low) {
            continue;
        }
        // The placeholders are replaced in a copy, since the rule needs them again for the next
        // value. For a value of 0 the negated placeholder becomes 1, for 7 it becomes 0.
        std::vector<IPTR> words = rule->words;
        for (IPTR &w : words) {
            const ULONG wl = static_cast<ULONG>(w & 0xffffffffu);
            if (wl == static_cast<ULONG>(MUIV_TriggerValue)) {
                w = value;
            } else if (wl == static_cast<ULONG>(MUIV_NotTriggerValue)) {
                w = low == 0 ? 1 : 0;
            }
        }
        if (words.empty()) {
            continue;
        }
        DeliveringScope delivering(obj);
        DoMethodA(rule->target, reinterpret_cast<Msg>(words.data()));
    }
}

// Applies one value. force: any access (creation, driver); quiet: no
// notification; initial: creation (no side effects).
void setOne(struct IClass *start, Object *obj, ULONG attr, IPTR value, bool force, bool quiet, bool initial)
{
    NotifyData *nd = notifyData(obj);
    if (!nd) {
        return;
    }
    Found f = findSpec(start, attr);
    // Only a declared attribute can be refused for lack of set access; an id that no class
    // declares is stored as a plain word.
    if (f.spec && !force && !(f.spec->access & S)) {
        return;
    }
    if (f.owner && !f.owner->normalize(obj, attr, value, initial)) {
        return;
    }
    const Kind kind = f.spec ? f.spec->kind : Kind::Word;
    const IPTR old = storedValue(*nd, attr, f.spec);
    bool changed = false;
    switch (kind) {
    case Kind::Bool:
        value = low32(value) != 0 ? 1 : 0;
        changed = old != value;
        break;
    case Kind::Int:
        value = signWord(low32(value));
        changed = low32(old) != low32(value);
        break;
    case Kind::TextCopy: {
        // The copy is taken before the slot is overwritten because value may point into that very
        // slot, as when a text is read and set back.
        std::string copy = value ? reinterpret_cast<const char *>(value) : "";
        changed = std::strcmp(reinterpret_cast<const char *>(old), copy.c_str()) != 0;
        std::string &slot = nd->texts[attr];
        slot = std::move(copy);
        value = reinterpret_cast<IPTR>(slot.c_str());
        break;
    }
    case Kind::Word:
    case Kind::TextKept:
        changed = old != value;
        break;
    }
    // Stored before the calls below, so that whatever they set off reads the new value.
    nd->store[attr] = value;
    if (initial) {
        return;
    }
    if (changed) {
        if (f.owner) {
            f.owner->changed(obj, attr, old, value);
        }
        invalidate(obj, Change::Attribute, attr);
    }
    // An event attribute notifies on each set that isn't quiet, even when the value stays the
    // same.
    if (!quiet && (changed || (f.spec && f.spec->event))) {
        fire(obj, attr, value);
    }
}

void collectSubtree(Object *obj, std::vector<Object *> &out)
{
    out.push_back(obj);
    for (Object *child : childrenOf(obj)) {
        collectSubtree(child, out);
    }
}

// The first object of the subtree, in the order collectSubtree lists it,
// whose user data is userData; the walk stops there.
Object *firstWithUserData(Object *obj, LONG userData)
{
    IPTR ud = 0;
    GetAttr(MUIA_UserData, obj, &ud);
    if (low32(ud) == userData) {
        return obj;
    }
    for (Object *child : childrenOf(obj)) {
        if (Object *found = firstWithUserData(child, userData)) {
            return found;
        }
    }
    return nullptr;
}

class NotifyClass : public DataClass<NotifyData> {
public:
    NotifyClass()
        : DataClass("Notify.mui", "rootclass",
                    {
                        {MUIA_UserData, Kind::Int},
                        {MUIA_ObjectID, Kind::Int},
                        {MUIA_HelpLine, Kind::Int, SG},
                        {MUIA_HelpNode, Kind::TextKept, SG},
                        {MUIA_NoNotifyMethod, Kind::Int, SG},
                        {MUIA_ApplicationObject, Kind::Word, G},
                        {MUIA_Parent, Kind::Word, G},
                        {MUIA_Version, Kind::Int, G, 20},
                        {MUIA_Revision, Kind::Int, G, 0},
                        {MUIA_AppMessage, Kind::Word, G},
                    })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        // Every id that no class of the object gives meaning to goes to the
        // generic store as given.
        struct IClass *start = builtinStart(obj);
        NotifyData &nd = data(obj);
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            // The search starts at the object's most derived built-in class, not at this one,
            // because ids declared by subclasses must be left for their own applyCreationTags.
            if (tag != MUIA_NoNotify && !findSpec(start, tag).spec) {
                nd.store[tag] = value;
            }
        });
        return true;
    }

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        switch (attr) {
        case MUIA_ApplicationObject:
            out = reinterpret_cast<IPTR>(applicationOf(obj));
            return true;
        case MUIA_Parent:
            out = reinterpret_cast<IPTR>(parentOf(obj));
            return true;
        default:
            return false;
        }
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        NotifyData &nd = data(obj);
        switch (msg->MethodID) {
        case MUIM_Notify: {
            auto rule = std::make_shared<Rule>();
            rule->attr = static_cast<ULONG>(w[1]);
            rule->trigger = static_cast<ULONG>(w[2] & 0xffffffffu);
            rule->target = reinterpret_cast<Object *>(w[3]);
            // The message to send follows its count: with w[4] = 3 it is w[5] to w[7]. Words
            // beyond 64 are cut off. Adding the same rule again makes a second one, which sends
            // its message as well.
            const IPTR count = w[4] > 64 ? 64 : w[4];
            rule->words.assign(w + 5, w + 5 + count);
            nd.rules.push_back(std::move(rule));
            result = TRUE;
            return true;
        }
        case MUIM_KillNotify:
        case MUIM_KillNotifyObj: {
            const ULONG attr = static_cast<ULONG>(w[1]);
            const bool byObject = msg->MethodID == MUIM_KillNotifyObj;
            Object *target = byObject ? reinterpret_cast<Object *>(w[2]) : nullptr;
            std::erase_if(nd.rules, [&](const std::shared_ptr<Rule> &r) {
                if (r->attr == attr && (!byObject || r->target == target)) {
                    // fire may hold this rule in its copied list right now; the mark stops it
                    // there, while the erase stops later deliveries.
                    r->killed = true;
                    return true;
                }
                return false;
            });
            result = TRUE;
            return true;
        }
        case MUIM_Set:
            result = SetAttrs(obj, static_cast<ULONG>(w[1]), w[2]);
            return true;
        case MUIM_NoNotifySet:
            result = SetAttrs(obj, MUIA_NoNotify, TRUE, static_cast<ULONG>(w[1]), w[2]);
            return true;
        case MUIM_MultiSet:
            for (const IPTR *p = w + 3; *p; ++p) {
                DoMethod(reinterpret_cast<Object *>(*p), MUIM_Set, w[1], w[2]);
            }
            result = TRUE;
            return true;
        case MUIM_SetUDataOnce:
            if (Object *const o = firstWithUserData(obj, low32(w[1]))) {
                SetAttrs(o, static_cast<ULONG>(w[2]), w[3]);
            }
            result = TRUE;
            return true;
        case MUIM_SetUData: {
            std::vector<Object *> all;
            // The whole subtree is listed before the first set, since a set can notify and so
            // change the children during a walk.
            collectSubtree(obj, all);
            for (Object *o : all) {
                IPTR ud = 0;
                GetAttr(MUIA_UserData, o, &ud);
                if (low32(ud) == low32(w[1])) {
                    SetAttrs(o, static_cast<ULONG>(w[2]), w[3]);
                }
            }
            result = TRUE;
            return true;
        }
        case MUIM_GetUData:
        case MUIM_FindUData: {
            result = 0;
            // 0 is what an object without user data reports, so a search for it would hit the
            // first such object; it counts as not found.
            if (low32(w[1]) == 0) {
                return true;
            }
            Object *const o = firstWithUserData(obj, low32(w[1]));
            if (o != nullptr) {
                if (msg->MethodID == MUIM_FindUData) {
                    result = reinterpret_cast<IPTR>(o);
                } else {
                    GetAttr(static_cast<ULONG>(w[2]), o, reinterpret_cast<IPTR *>(w[3]));
                    result = TRUE;
                }
            }
            return true;
        }
        case MUIM_SetAsString: {
            const ULONG attr = static_cast<ULONG>(w[1]);
            std::string &text = nd.formatted[attr];
            // Kept per attribute in the object, so that an attribute which stores just the pointer
            // still has its text after this call. The next MUIM_SetAsString for the same attribute
            // replaces it.
            text = formatWords(obj, reinterpret_cast<const char *>(w[2]), w + 3, 1);
            result = SetAttrs(obj, attr, text.c_str());
            return true;
        }
        case MUIM_CallHook:
            result = CallHookPkt(reinterpret_cast<struct Hook *>(w[1]), obj, const_cast<IPTR *>(w + 2));
            return true;
        case MUIM_WriteLong:
            if (w[2]) {
                *reinterpret_cast<LONG *>(w[2]) = low32(w[1]);
            }
            result = 0;
            return true;
        case MUIM_WriteString:
            if (w[2]) {
                const char *text = w[1] ? reinterpret_cast<const char *>(w[1]) : "";
                std::strcpy(reinterpret_cast<char *>(w[2]), text);
            }
            result = 0;
            return true;
        case 0x8042038fUL:
            result = 0;
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

Object *notifyingObject()
{
    return deliveringFor;
}

std::unique_ptr<BuiltinClass> makeNotifyClass()
{
    return std::make_unique<NotifyClass>();
}

struct IClass *builtinStart(Object *obj)
{
    for (struct IClass *cl = OCLASS(obj); cl; cl = cl->cl_Super) {
        if (builtinOf(cl)) {
            return cl;
        }
    }
    return nullptr;
}

NotifyData *notifyData(Object *obj)
{
    if (!obj || isDisposed(obj) || !isA(obj, notifyClass())) {
        return nullptr;
    }
    return static_cast<NotifyData *>(INST_DATA(notifyClass(), obj));
}

AreaData *areaData(Object *obj)
{
    if (!obj || isDisposed(obj) || !isA(obj, areaClass())) {
        return nullptr;
    }
    return static_cast<AreaData *>(INST_DATA(areaClass(), obj));
}

IPTR engineSet(struct IClass *start, Object *obj, struct TagItem *tags)
{
    if (!notifyData(obj)) {
        return 0;
    }
    // Two passes, because MUIA_NoNotify silences the whole list wherever it stands, even after the
    // attributes it applies to.
    bool quiet = false;
    forEachTag(tags, [&](ULONG tag, IPTR value) {
        if (tag == MUIA_NoNotify && low32(value) != 0) {
            quiet = true;
        }
    });
    forEachTag(tags, [&](ULONG tag, IPTR value) {
        if (tag != MUIA_NoNotify) {
            setOne(start, obj, tag, value, false, quiet, false);
        }
    });
    return 0;
}

IPTR engineGet(struct IClass *start, Object *obj, ULONG attr, IPTR *storage)
{
    NotifyData *nd = notifyData(obj);
    if (!nd) {
        return 0;
    }
    IPTR value = 0;
    bool answered = false;
    // At each level the class's own get goes before its table, and a subclass goes before its
    // superclass. An id that no class knows still returns TRUE, with the word from the generic
    // store or 0.
    for (struct IClass *cl = start; cl && !answered; cl = cl->cl_Super) {
        BuiltinClass *bc = builtinOf(cl);
        if (!bc) {
            continue;
        }
        if (bc->get(obj, attr, value)) {
            answered = true;
        } else if (const AttrSpec *s = bc->spec(attr)) {
            value = storedValue(*nd, attr, s);
            answered = true;
        }
    }
    if (!answered) {
        value = storedValue(*nd, attr, nullptr);
    }
    if (storage) {
        *storage = value;
    }
    return TRUE;
}

void setAsUser(Object *obj, ULONG attr, IPTR value)
{
    // Starts at the first built-in class and forces access, so it can set attributes that a
    // program may only read, and it doesn't pass through a custom class's OM_SET. Notifications go
    // out as usual.
    if (struct IClass *start = obj && !isDisposed(obj) ? builtinStart(obj) : nullptr) {
        setOne(start, obj, attr, value, true, false, false);
    }
}

void storeQuietly(Object *obj, ULONG attr, IPTR value)
{
    if (struct IClass *start = obj && !isDisposed(obj) ? builtinStart(obj) : nullptr) {
        // The last flag ends setOne right after the store: no changed call, no invalidate, no
        // notification.
        setOne(start, obj, attr, value, true, true, true);
    }
}

void applyCreationTags(BuiltinClass *bc, Object *obj, struct TagItem *tags)
{
    forEachTag(tags, [&](ULONG tag, IPTR value) {
        const AttrSpec *s = bc->spec(tag);
        // Each class takes just the tags that its own table declares for creation; the
        // superclasses have dealt with theirs by then.
        if (s && (s->access & I)) {
            setOne(bc->iclass(), obj, tag, value, true, true, true);
        }
    });
}

// Asks the engine directly without sending OM_GET, so a custom class's override isn't consulted. A
// null or disposed object reads as 0.
IPTR readAttr(Object *obj, ULONG attr)
{
    IPTR value = 0;
    if (notifyData(obj)) {
        engineGet(builtinStart(obj), obj, attr, &value);
    }
    return value;
}

std::string readText(Object *obj, ULONG attr)
{
    const IPTR v = readAttr(obj, attr);
    return v ? reinterpret_cast<const char *>(v) : "";
}

}  // namespace sim::detail
