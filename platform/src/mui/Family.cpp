// The object tree (parents, children, visibility) and Family.mui.

#include <algorithm>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// Gives childrenOf something to refer to for objects without notify data.
const std::vector<Object *> kNoChildren;

// The climb starts at obj itself, so an object counts as its own ancestor and attachChild refuses
// to add it to itself.
bool isAncestor(Object *candidate, Object *obj)
{
    for (Object *o = obj; o; o = parentOf(o)) {
        if (o == candidate) {
            return true;
        }
    }
    return false;
}

class FamilyClass : public BuiltinClass {
public:
    FamilyClass() : BuiltinClass(MUIC_Family, MUIC_Notify, {}) {}

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        return createChildren(obj, tags, MUIA_Family_Child);
    }

    void dispose(struct IClass *, Object *obj) override { disposeChildren(obj); }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        return familyMethod(obj, msg, result);
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeFamilyClass()
{
    return std::make_unique<FamilyClass>();
}

Object *parentOf(Object *obj)
{
    NotifyData *nd = notifyData(obj);
    return nd ? nd->parent : nullptr;
}

// Refers to the live vector, not a copy. Code that sends methods or changes the tree while walking
// it must copy the children first, as showSubtree and hideSubtree do.
const std::vector<Object *> &childrenOf(Object *obj)
{
    NotifyData *nd = notifyData(obj);
    return nd ? nd->children : kNoChildren;
}

// The refusals come before the first change, so false means the tree is as it was and the child
// still has its former parent or none. The ancestor test keeps the tree free of cycles, on which
// the upward walks in parentOf loops would not end.
bool attachChild(Object *parent, Object *child, long index)
{
    NotifyData *pd = notifyData(parent);
    NotifyData *cd = notifyData(child);
    if (!pd || !cd) {
        if (isDisposed(child)) {
            recordError("use-after-dispose", "a disposed object was added as a child", child);
        }
        return false;
    }
    if (cd->parent) {
        recordError("double-parent", "an object was given to a second parent", child);
        return false;
    }
    if (isAncestor(child, parent)) {
        recordError("double-parent", "an object was added inside its own subtree", child);
        return false;
    }
    auto &kids = pd->children;
    // A negative index or one past the size appends. With three children, 0 puts the child in
    // front, 3 adds it at the end, and 4 appends too.
    if (index < 0 || static_cast<size_t>(index) > kids.size()) {
        kids.push_back(child);
    } else {
        kids.insert(kids.begin() + index, child);
    }
    cd->parent = parent;
    invalidate(parent, Change::ChildAdded);
    // A child added to a live tree is set up, and shown when visible.
    AreaData *pa = areaData(parent);
    // The parent link is already in place here, which showSubtree needs, because visible() climbs
    // through it to the window. Setup comes before show, since showSubtree skips an object that is
    // not set up.
    if (pa && pa->setup && areaData(child)) {
        DoMethod(child, MUIM_Setup, &pa->renderInfo);
        showSubtree(child);
    }
    return true;
}

// Does the clean-up while the child is still linked, so its methods can still find the window and
// application above it. The link is cut last, and ownership of the child then passes to the
// caller.
bool detachChild(Object *parent, Object *child)
{
    NotifyData *pd = notifyData(parent);
    NotifyData *cd = notifyData(child);
    if (!pd || !cd || cd->parent != parent) {
        return false;
    }
    // The window's active object goes with the subtree that holds it, as on
    // the platform: the window must not keep a pointer into an object that
    // may be disposed next.
    if (Object *window = windowObjectOf(parent)) {
        auto *active = reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject));
        // Climbing from the active object finds it at any depth below the child, not just when it
        // is the child itself. It is told to go inactive before the window's pointer is cleared.
        for (Object *o = active; o; o = parentOf(o)) {
            if (o == child) {
                DoMethod(active, MUIM_GoInactive, 0);
                storeQuietly(window, MUIA_Window_ActiveObject, 0);
                break;
            }
        }
    }
    AreaData *ca = areaData(child);
    if (ca && ca->setup) {
        // Hiding comes before cleanup, the reverse of setup and show in attachChild.
        hideSubtree(child);
        cleanupObject(child);
    }
    std::erase(pd->children, child);
    cd->parent = nullptr;
    invalidate(parent, Change::ChildRemoved);
    return true;
}

void disposeChildren(Object *obj)
{
    NotifyData *nd = notifyData(obj);
    if (!nd) {
        return;
    }
    std::vector<Object *> kids;
    // The vector is emptied and the parent links are cut before the first disposal, so code that
    // runs while a child is disposed finds no half-destroyed family to walk or to detach from.
    kids.swap(nd->children);
    for (Object *child : kids) {
        if (NotifyData *cd = notifyData(child)) {
            cd->parent = nullptr;
        }
        DisposeObject(child);
    }
}

// A null child tag usually means that the child's own creation failed, and it makes the whole
// creation fail. Children without a parent are then disposed here, as nobody else would own them,
// while those already in another family are left alone. Otherwise they are attached in tag order,
// and a child that attachChild refuses does not fail the creation.
bool createChildren(Object *obj, struct TagItem *tags, ULONG childTag)
{
    std::vector<Object *> given;
    bool nullChild = false;
    forEachTag(tags, [&](ULONG tag, IPTR value) {
        if (tag == childTag) {
            if (value) {
                given.push_back(reinterpret_cast<Object *>(value));
            } else {
                nullChild = true;
            }
        }
    });
    if (nullChild) {
        for (Object *child : given) {
            if (!parentOf(child)) {
                DisposeObject(child);
            }
        }
        return false;
    }
    for (Object *child : given) {
        attachChild(obj, child, -1);
    }
    return true;
}

bool familyMethod(Object *obj, Msg msg, IPTR &result)
{
    const IPTR *w = reinterpret_cast<const IPTR *>(msg);
    switch (msg->MethodID) {
    case MUIM_Family_AddHead:
    case MUIM_Family_AddTail:
    case MUIM_Family_Insert:
    case MUIM_Family_Remove:
        break;
    default:
        return false;  // other messages may be a single word: read nothing more
    }
    auto *child = reinterpret_cast<Object *>(w[1]);
    switch (msg->MethodID) {
    case MUIM_Family_AddHead:
        result = child ? attachChild(obj, child, 0) : 0;
        return true;
    case MUIM_Family_AddTail:
        result = child ? attachChild(obj, child, -1) : 0;
        return true;
    case MUIM_Family_Insert: {
        result = 0;
        if (!child) {
            return true;
        }
        const auto &kids = childrenOf(obj);
        auto pred = std::find(kids.begin(), kids.end(), reinterpret_cast<Object *>(w[2]));
        // The new child goes right after the predecessor: among A, B, C, inserting after B gives
        // index 2. A null predecessor means the front, and one that is not in this family means
        // the end.
        const long index = pred == kids.end() ? (w[2] ? -1 : 0) : static_cast<long>(pred - kids.begin()) + 1;
        result = attachChild(obj, child, index);
        return true;
    }
    case MUIM_Family_Remove:
        result = 0;
        if (!child) {
            return true;
        }
        // On the platform, removing an object that is not in the family
        // corrupts the family's list; here nothing changes and the misuse
        // is recorded.
        if (parentOf(child) != obj) {
            recordError("not-a-child", "MUIM_Family_Remove of an object that is not a child of the family", child);
            return true;
        }
        result = detachChild(obj, child);
        return true;
    default:
        return false;
    }
}

// The search includes obj, so a window passed in is returned itself. An object not yet attached
// below a window gives null.
Object *windowObjectOf(Object *obj)
{
    for (Object *o = obj; o; o = parentOf(o)) {
        if (isA(o, MUIC_Window)) {
            return o;
        }
    }
    return nullptr;
}

Object *applicationOf(Object *obj)
{
    for (Object *o = obj; o; o = parentOf(o)) {
        if (isA(o, MUIC_Application)) {
            return o;
        }
    }
    return nullptr;
}

// Pages are numbered without the title object. With a title and then A, B, C as children and
// active page 1, A has number 0 and is hidden, while B is shown. The title itself is not hidden by
// paging.
bool isPageHidden(Object *group, Object *child)
{
    if (!isA(group, MUIC_Group) || readAttr(group, MUIA_Group_PageMode) != 1 || isA(child, MUIC_Title)) {
        return false;
    }
    LONG page = 0;
    for (Object *c : childrenOf(group)) {
        if (isA(c, MUIC_Title)) {
            continue;
        }
        if (c == child) {
            return page != low32(readAttr(group, MUIA_Group_ActivePage));
        }
        ++page;
    }
    return false;
}

// Needs an open window, and then an unhidden, shown state at each level between the object and
// that window. One hidden ancestor or one inactive page above is enough to make the object
// invisible.
bool visible(Object *obj)
{
    Object *win = windowObjectOf(obj);
    if (!win || readAttr(win, MUIA_Window_Open) != 1) {
        return false;
    }
    for (Object *o = obj; o && o != win; o = parentOf(o)) {
        if (areaData(o) && readAttr(o, MUIA_ShowMe) != 1) {
            return false;
        }
        Object *p = parentOf(o);
        if (p && isPageHidden(p, o)) {
            return false;
        }
    }
    return true;
}

// Disabling a group thus disables what lies inside it, whatever the inner objects' own attribute
// says.
bool enabled(Object *obj)
{
    for (Object *o = obj; o; o = parentOf(o)) {
        if (areaData(o) && readAttr(o, MUIA_Disabled) == 1) {
            return false;
        }
    }
    return true;
}

// Goes from the top down, so a parent is shown before its children, and a hidden object ends the
// descent into its branch. The shown flag keeps a second call from sending MUIM_Show again.
void showSubtree(Object *obj)
{
    AreaData *ad = areaData(obj);
    if (!ad || !ad->setup || !visible(obj)) {
        return;
    }
    if (!ad->shown) {
        DoMethod(obj, MUIM_Show);
    }
    // A copy, because a MUIM_Show method may add or remove children during the loop.
    for (Object *child : std::vector<Object *>(childrenOf(obj))) {
        showSubtree(child);
    }
}

// Goes from the bottom up, so children are hidden while their parent is still shown. It relies on
// the shown flag and not on visible(), which may already be false when this runs.
void hideSubtree(Object *obj)
{
    for (Object *child : std::vector<Object *>(childrenOf(obj))) {
        hideSubtree(child);
    }
    AreaData *ad = areaData(obj);
    if (ad && ad->shown) {
        DoMethod(obj, MUIM_Hide);
    }
}

}  // namespace sim::detail
