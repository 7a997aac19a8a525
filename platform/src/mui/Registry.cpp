// The class registry: built-in classes by name, custom classes, failure
// injection, and the dispatcher shared by every built-in class.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <clib/alib_protos.h>
#include <proto/muimaster.h>

#include "mui/Classes.h"
#include "mui/classes/Lists.h"
#include "mui/classes/Terminal.h"
#include "mui/Toolkit.h"

#include <exec/libraries.h>

#include "exec/Registry.h"

// Builds the class tree and serves the calls that look up classes, create and dispose objects and
// manage custom classes. The tree fills itself on first use: registry registers the built-in
// classes in order, each linked to its superclass, with builtinDispatcher as their shared entry
// point. A new object passes through that dispatcher once per built-in class, root side first, and
// is taken down in the opposite order. The public functions share the library's open count, the
// planned failures and the set of live custom classes, and record misuse through recordError.
struct Library *MUIMasterBase = nullptr;

namespace {

// muimaster.library version 20, opened through exec's OpenLibrary.
struct Library muiMasterLibrary {};
const bool muiMasterRegistered = [] {
    standin::exec::registerLibrary(MUIMASTER_NAME, 20, &muiMasterLibrary);
    return true;
}();

}  // namespace

namespace sim::detail {

IPTR rootDispatcher(struct IClass *cl, Object *obj, Msg msg);

namespace {

// byName holds plain pointers; builtins and builtinRecords own the built-in classes and their
// records. custom lists the live custom classes, and failures counts the failures still to be
// played out per call and class name.
struct Registry {
    struct IClass root {};
    std::map<std::string, struct IClass *, std::less<>> byName;  // found without a copy of the name
    std::vector<std::unique_ptr<BuiltinClass>> builtins;
    std::vector<std::unique_ptr<struct IClass>> builtinRecords;
    std::set<struct MUI_CustomClass *> custom;
    std::map<std::pair<std::string, std::string>, int> failures;
    bool ready = false;
};

Registry &registry();

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32.
ULONG round16(ULONG v) { return (v + 15u) & ~15u; }

IPTR builtinDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    BuiltinClass *bc = builtinOf(cl);
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclasses go first, so their data is complete when this class sets up its own.
        // The data must be constructed before create uses it, and create must finish before the
        // tags are applied, because normalize may read what create has set.
        auto *object = reinterpret_cast<Object *>(DoSuperMethodA(cl, obj, msg));
        if (!object) {
            return 0;
        }
        bc->construct(object, INST_DATA(cl, object));
        auto *tags = reinterpret_cast<struct opSet *>(msg)->ops_AttrList;
        bool ok = bc->create(cl, object, tags);
        if (ok) {
            applyCreationTags(bc, object, tags);
        }
        if (!ok) {
            // Coerced to this class, so the undoing starts here and runs down to the root;
            // subclasses haven't constructed their data yet and must not see it.
            IPTR dispose[] = {OM_DISPOSE};
            CoerceMethodA(cl, object, reinterpret_cast<Msg>(dispose));
            return 0;
        }
        return reinterpret_cast<IPTR>(object);
    }
    case OM_DISPOSE:
        // The hook runs while this class's data is still alive, and the superclasses go last
        // because their data has to outlast it.
        bc->dispose(cl, obj);
        bc->destruct(obj, INST_DATA(cl, obj));
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET:
        // Not passed on to the superclass: the engine walks the superclass chain itself, and a
        // second pass would set the tags again.
        return engineSet(cl, obj, reinterpret_cast<struct opSet *>(msg)->ops_AttrList);
    case OM_GET: {
        auto *get = reinterpret_cast<struct opGet *>(msg);
        return engineGet(cl, obj, static_cast<ULONG>(get->opg_AttrID), get->opg_Storage);
    }
    default: {
        IPTR result = 0;
        if (bc->method(cl, obj, msg, result)) {
            return result;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    }
}

IPTR passToSuper(struct IClass *cl, Object *obj, Msg msg)
{
    return DoSuperMethodA(cl, obj, msg);
}

// A class of the tree whose behaviour is not built yet: it answers with its
// superclass's behaviour.
class PlainClass : public BuiltinClass {
public:
    using BuiltinClass::BuiltinClass;
};

void registerAll()
{
    // The order matters: registerBuiltin looks the superclass up at once, and the lookup throws
    // when it isn't there yet. Popstring, for example, has to precede Popasl.
    registerBuiltin(makeNotifyClass());
    registerBuiltin(makeFamilyClass());
    registerBuiltin(makeMenustripClass());
    registerBuiltin(makeMenuClass());
    registerBuiltin(makeMenuitemClass());
    registerBuiltin(makeApplicationClass());
    registerBuiltin(makeWindowClass());
    registerBuiltin(makeAreaClass());
    registerBuiltin(makeGroupClass(MUIC_Group, MUIC_Area));
    registerBuiltin(makeGroupClass(MUIC_Virtgroup, MUIC_Group));
    registerBuiltin(makeScrollgroupClass());
    registerBuiltin(makeScrollbarClass());
    registerBuiltin(makePopstringClass());
    registerBuiltin(makePopaslClass());
    registerBuiltin(makeTextClass());
    registerBuiltin(makeStringClass());
    registerBuiltin(makeImageClass());
    registerBuiltin(makeRectangleClass());
    registerBuiltin(std::make_unique<PlainClass>(MUIC_Balance, MUIC_Area, std::vector<AttrSpec>{}));
    registerBuiltin(makeTerminalClass());
    // Lists and the remaining gadgets.
    registerBuiltin(makeTitleClass());
    registerBuiltin(makeCycleClass());
    registerBuiltin(makeRadioClass());
    registerBuiltin(makeDtpicClass());
    registerBuiltin(makeListClass());
    registerBuiltin(makeFloattextClass());
    registerBuiltin(makeNumericClass());
    registerBuiltin(makeSliderClass());
    registerBuiltin(makePendisplayClass());
    registerBuiltin(makePoppenClass());
    registerBuiltin(makeTextEditorClass());
}

Registry &registry()
{
    // Never destroyed: classes must outlive every object, including those
    // disposed by other singletons at exit.
    static Registry *r = [] {
        auto *reg = new Registry;
        reg->root.cl_Dispatcher = rootDispatcher;
        reg->root.cl_ID = "rootclass";
        reg->byName["rootclass"] = &reg->root;
        return reg;
    }();
    // ready is set first because registerAll comes back here through registerBuiltin; set later,
    // this would recurse without end. The registration also has to stay outside the static
    // initializer above, which must not be re-entered.
    if (!r->ready) {
        r->ready = true;
        registerAll();
    }
    return *r;
}

}  // namespace

BuiltinClass::BuiltinClass(const char *name, const char *superName, std::vector<AttrSpec> specs)
    : className(name), superClassName(superName), attrSpecs(std::move(specs))
{
    specIndex.reserve(attrSpecs.size());
    for (std::size_t i = 0; i < attrSpecs.size(); ++i) {
        specIndex.emplace_back(attrSpecs[i].id, i);
    }
    // Sorts positions, not the table itself, so the declaration order survives. The stable sort
    // puts the first declared of two equal ids in front, and the lower_bound in spec then finds
    // that one.
    std::stable_sort(specIndex.begin(), specIndex.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

const AttrSpec *BuiltinClass::spec(ULONG id) const
{
    const auto found = std::lower_bound(specIndex.begin(), specIndex.end(), id,
                                        [](const auto &entry, ULONG wanted) { return entry.first < wanted; });
    return found != specIndex.end() && found->first == id ? &attrSpecs[found->second] : nullptr;
}

struct IClass *registerBuiltin(std::unique_ptr<BuiltinClass> bc)
{
    Registry &reg = registry();
    struct IClass *super = bc->superName() ? reg.byName.at(bc->superName()) : &reg.root;
    auto record = std::make_unique<struct IClass>();
    record->cl_Dispatcher = builtinDispatcher;
    record->cl_Super = super;
    record->cl_ID = bc->name();
    // The data block follows the superclass's, aligned to 16: offset 16 and size 20 there give 36,
    // rounded up to 48 here.
    record->cl_InstOffset = round16(super->cl_InstOffset + super->cl_InstSize);
    record->cl_InstSize = bc->dataSize();
    record->cl_Private = bc.get();
    ++super->cl_SubclassCount;
    bc->attach(record.get());
    struct IClass *result = record.get();
    reg.byName[bc->name()] = result;
    reg.builtins.push_back(std::move(bc));
    reg.builtinRecords.push_back(std::move(record));
    return result;
}

struct IClass *findClass(const char *name)
{
    if (!name) {
        return nullptr;
    }
    // Names come mostly from a few literals, looked up for every isA by
    // name: a slot per name address remembers the class last found there.
    // A hit is checked against the class's own name, so an address reused
    // for another text only misses; registered classes are never removed.
    static std::array<std::atomic<struct IClass *>, 64> recent{};
    // Drops the low 3 bits of the address: 0x1008 becomes 513, which is slot 1 of 64. Names that
    // share a slot push each other out, which costs a map lookup and nothing more.
    std::atomic<struct IClass *> &slot = recent[(reinterpret_cast<std::uintptr_t>(name) >> 3) % recent.size()];
    if (struct IClass *cached = slot.load(std::memory_order_acquire);
        cached && std::strcmp(cached->cl_ID, name) == 0) {
        return cached;
    }
    Registry &reg = registry();
    auto it = reg.byName.find(std::string_view(name));
    if (it == reg.byName.end()) {
        return nullptr;
    }
    slot.store(it->second, std::memory_order_release);
    return it->second;
}

BuiltinClass *builtinOf(struct IClass *cl)
{
    // cl_Private is read as a BuiltinClass just for records with this dispatcher; custom classes
    // and the root give null, which makes the engine skip them.
    return cl && cl->cl_Dispatcher == builtinDispatcher ? static_cast<BuiltinClass *>(cl->cl_Private) : nullptr;
}

struct IClass *notifyClass()
{
    static struct IClass *cl = findClass(MUIC_Notify);
    return cl;
}

struct IClass *areaClass()
{
    static struct IClass *cl = findClass(MUIC_Area);
    return cl;
}

std::string registeredName(struct IClass *cl)
{
    bool derived = false;
    for (; cl; cl = cl->cl_Super) {
        // Names the nearest built-in class or the root, with a single + for a class derived from
        // it at whatever depth: a custom class of Group.mui and a subclass of that both give
        // Group.mui+.
        if (builtinOf(cl) || cl == &registry().root) {
            return std::string(cl->cl_ID) + (derived ? "+" : "");
        }
        derived = true;
    }
    return "?";
}

bool isA(Object *obj, struct IClass *wanted)
{
    if (!obj || !wanted || isDisposed(obj)) {
        return false;
    }
    for (struct IClass *cl = OCLASS(obj); cl; cl = cl->cl_Super) {
        if (cl == wanted) {
            return true;
        }
    }
    return false;
}

bool isA(Object *obj, const char *className)
{
    return isA(obj, findClass(className));
}

bool takeFailure(const std::string &what, const std::string &name)
{
    auto &failures = registry().failures;
    auto it = failures.find({what, name});
    // After addFailures with n = 2, two calls return true and the third returns false; the entry
    // is erased when its count reaches 0.
    if (it == failures.end() || it->second <= 0) {
        return false;
    }
    if (--it->second == 0) {
        failures.erase(it);
    }
    return true;
}

void addFailures(const std::string &what, const std::string &name, int n)
{
    registry().failures[{what, name}] += n;
}

}  // namespace sim::detail

namespace sim::detail {

void checkLibraryOpen(const char *call)
{
    // Records the misuse and returns, so the calling function goes on as usual.
    if (muiMasterLibrary.lib_OpenCnt == 0) {
        recordError("library-closed", std::string(call) + " called while muimaster.library is not open", nullptr);
    }
}

}  // namespace sim::detail

using namespace sim::detail;

Object *MUI_NewObjectA(ClassID className, struct TagItem *tags)
{
    checkLibraryOpen("MUI_NewObjectA");
    struct IClass *cl = findClass(className);
    if (!cl) {
        recordError("unknown-class", std::string("class ") + (className ? className : "(null)") + " is not registered",
                    nullptr);
        return nullptr;
    }
    // Comes after the lookup, so an unknown class doesn't use up a planned failure and className
    // can't be null here.
    if (takeFailure("new", className)) {
        return nullptr;
    }
    return NewObjectA(cl, nullptr, tags);
}

void MUI_DisposeObject(Object *obj)
{
    checkLibraryOpen("MUI_DisposeObject");
    DisposeObject(obj);
}

struct IClass *MUI_GetClass(ClassID className)
{
    checkLibraryOpen("MUI_GetClass");
    struct IClass *cl = findClass(className);
    if (!cl) {
        recordError("unknown-class", std::string("class ") + (className ? className : "(null)") + " is not registered",
                    nullptr);
    }
    return cl;
}

struct MUI_CustomClass *MUI_CreateCustomClass(struct Library *, ClassID superName, struct MUI_CustomClass *superMcc,
                                              ULONG dataSize, const void *dispatcher)
{
    checkLibraryOpen("MUI_CreateCustomClass");
    // superMcc goes before superName. An unknown name is reported by MUI_GetClass, and a null name
    // ends at the check below, before it would be made a string.
    struct IClass *super = superMcc ? superMcc->mcc_Class : MUI_GetClass(superName);
    if (!super) {
        return nullptr;
    }
    if (takeFailure("customclass", superMcc ? registeredName(super) : std::string(superName))) {
        return nullptr;
    }
    auto *mcc = new MUI_CustomClass();
    auto *cl = new IClass();
    cl->cl_Dispatcher = dispatcher ? reinterpret_cast<ClassDispatcher>(const_cast<void *>(dispatcher)) : passToSuper;
    cl->cl_Super = super;
    cl->cl_InstOffset = round16(super->cl_InstOffset + super->cl_InstSize);
    cl->cl_InstSize = dataSize;
    // Keeps a custom superclass from being deleted while this class exists.
    ++super->cl_SubclassCount;
    mcc->mcc_Class = cl;
    mcc->mcc_Super = super;
    registry().custom.insert(mcc);
    return mcc;
}

BOOL MUI_DeleteCustomClass(struct MUI_CustomClass *mcc)
{
    checkLibraryOpen("MUI_DeleteCustomClass");
    if (!mcc) {
        return FALSE;
    }
    auto &custom = registry().custom;
    // The pointer is looked up in the set before it is dereferenced, so a class already deleted is
    // reported and not read.
    if (!custom.count(mcc)) {
        recordError("class-in-use", "MUI_DeleteCustomClass of an unknown class", nullptr);
        return FALSE;
    }
    struct IClass *cl = mcc->mcc_Class;
    // Objects and subclasses still use the record, so the class stays. Subclasses have to be
    // deleted first; each deletion lowers the count of its superclass below.
    if (cl->cl_ObjectCount > 0 || cl->cl_SubclassCount > 0) {
        recordError("class-in-use",
                    "custom class of " + registeredName(cl) + " deleted with " + std::to_string(cl->cl_ObjectCount) +
                        " objects and " + std::to_string(cl->cl_SubclassCount) + " subclasses alive",
                    nullptr);
        return FALSE;
    }
    --cl->cl_Super->cl_SubclassCount;
    custom.erase(mcc);
    delete cl;
    delete mcc;
    return TRUE;
}
