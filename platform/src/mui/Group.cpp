// Group.mui and its plain subclasses: children, pages, set-up of the tree.

#include <algorithm>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// Page numbers are positions in this list, not among all the children: with a Title object first
// and then A and B, page 0 is A. Code that turns a page number into an object must go through
// here.
std::vector<Object *> pagesOf(Object *group)
{
    std::vector<Object *> pages;
    for (Object *c : childrenOf(group)) {
        if (!isA(c, MUIC_Title)) {
            pages.push_back(c);
        }
    }
    return pages;
}

// Keeps a group's children through their life: created from the tags, set up and cleaned up along
// with the group, disposed of with it. In page mode it also hides and shows them as the active
// page changes.
class GroupClass : public BuiltinClass {
public:
    GroupClass(const char *name, const char *superName)
        : BuiltinClass(name, superName,
                       {
                           {MUIA_Group_Horiz, Kind::Bool, IG},
                           {MUIA_Group_PageMode, Kind::Bool, IG},
                           {MUIA_Group_ActivePage, Kind::Int},
                           {MUIA_Group_Columns, Kind::Int},
                           {MUIA_Group_Rows, Kind::Int, IG},
                           {MUIA_Group_Spacing, Kind::Int, IG},
                           {MUIA_Group_HorizSpacing, Kind::Int, IG},
                       })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        return createChildren(obj, tags, MUIA_Group_Child);
    }

    void dispose(struct IClass *, Object *obj) override { disposeChildren(obj); }

    // Turns a requested active page into a real page number, written back through value. With
    // three pages and page 2 current, Next gives (2 + 1) % 3 = 0, Last gives 2, and a plain 7 is
    // held at 2. Other negative numbers return false and leave value as it was. Other attributes
    // pass unchanged.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr != MUIA_Group_ActivePage) {
            return true;
        }
        const LONG count = static_cast<LONG>(pagesOf(obj).size());
        const LONG current = low32(readAttr(obj, MUIA_Group_ActivePage));
        LONG v = low32(value);
        // Must be tested first: with no pages, Last would give -1 and Next would divide by zero.
        if (count == 0) {
            v = 0;
        } else if (v == MUIV_Group_ActivePage_Last) {
            v = count - 1;
        } else if (v == MUIV_Group_ActivePage_Next) {
            v = (current + 1) % count;
        } else if (v < 0) {
            return false;
        } else if (v >= count) {
            v = count - 1;
        }
        value = signWord(v);
        return true;
    }

    // Swaps the visible page, hiding the old one before showing the new. Both numbers are checked
    // against the page list, because an empty group still has page number 0 with no object behind
    // it.
    void changed(Object *obj, ULONG attr, IPTR oldValue, IPTR newValue) override
    {
        if (attr != MUIA_Group_ActivePage || readAttr(obj, MUIA_Group_PageMode) != 1) {
            return;
        }
        const auto pages = pagesOf(obj);
        const LONG oldPage = low32(oldValue);
        const LONG newPage = low32(newValue);
        if (oldPage >= 0 && oldPage < static_cast<LONG>(pages.size())) {
            hideSubtree(pages[oldPage]);
        }
        if (newPage >= 0 && newPage < static_cast<LONG>(pages.size())) {
            showSubtree(pages[newPage]);
        }
    }

    bool method(struct IClass *cl, Object *obj, Msg msg, IPTR &result) override
    {
        switch (msg->MethodID) {
        // The superclass is set up before the children, and its refusal ends the matter before any
        // child is asked. Success needs every child to agree.
        case MUIM_Setup: {
            result = DoSuperMethodA(cl, obj, msg);
            if (!result) {
                return true;
            }
            // Holds the children already set up, so that a failure cleans up just those. If A and
            // B succeed and C fails, A and B are cleaned up and C is not.
            std::vector<Object *> done;
            // Walks a copy, so that a child's own code may change the child list without upsetting
            // the loop.
            for (Object *child : std::vector<Object *>(childrenOf(obj))) {
                if (!DoMethodA(child, msg)) {
                    for (Object *c : done) {
                        cleanupObject(c);
                    }
                    // Undoes the group's own set-up once its children are undone. The message goes
                    // to the superclass directly; sent to the object, it would reach the Cleanup
                    // case below and clean up all the children, the failed one included.
                    IPTR cleanup[] = {MUIM_Cleanup};
                    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(cleanup));
                    endSetup(obj);
                    result = FALSE;
                    return true;
                }
                done.push_back(child);
            }
            return true;
        }
        // The reverse of set-up: children first, while the group itself is still set up, then the
        // superclass.
        case MUIM_Cleanup:
            for (Object *child : std::vector<Object *>(childrenOf(obj))) {
                cleanupObject(child);
            }
            result = DoSuperMethodA(cl, obj, msg);
            return true;
        case MUIM_Group_InitChange:
        case MUIM_Group_ExitChange:
        case 0x8042e541UL:
            result = 0;
            return true;
        default:
            return familyMethod(obj, msg, result);
        }
    }

};

// Scrollgroup.mui: the contents become the only child. Everything else is
// Group's, which the class chain reaches.
class ScrollgroupClass : public BuiltinClass {
public:
    ScrollgroupClass()
        : BuiltinClass(MUIC_Scrollgroup, MUIC_Group,
                       {
                           {MUIA_Scrollgroup_Contents, Kind::Word, IG},
                           {0x8042f50eUL, Kind::Bool, IG},
                           {MUIA_Scrollgroup_AutoBars, Kind::Bool, IG},
                       })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        // Takes the first contents tag that is not null; once there is a child, further ones are
        // ignored. Without contents the object is still created, with no child.
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Scrollgroup_Contents && value && childrenOf(obj).empty()) {
                attachChild(obj, reinterpret_cast<Object *>(value), -1);
            }
        });
        return true;
    }
};

// A subclass of Group with no behaviour of its own.
class PlainGroupClass : public BuiltinClass {
public:
    PlainGroupClass(const char *name, const char *superName) : BuiltinClass(name, superName, {}) {}
};

// A scroll bar: a group (as the toolkit's is) with the proportional
// gadget's three numbers. First stays within 0 and Entries less Visible.
class ScrollbarClass : public BuiltinClass {
public:
    ScrollbarClass()
        : BuiltinClass(MUIC_Scrollbar, MUIC_Group,
                       {
                           {MUIA_Prop_Entries, Kind::Int, ISG},
                           {MUIA_Prop_Visible, Kind::Int, ISG},
                           {MUIA_Prop_First, Kind::Int, ISG},
                       })
    {
    }

    // With Entries 100 and Visible 20 the largest First is 80, so 95 becomes 80 and -3 becomes 0.
    // With Entries 10 and Visible 20 the difference is -10; std::max raises it to 0, since
    // std::clamp needs an upper bound no lower than the lower one.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr == MUIA_Prop_First) {
            const LONG most = low32(readAttr(obj, MUIA_Prop_Entries)) - low32(readAttr(obj, MUIA_Prop_Visible));
            value = signWord(std::clamp(low32(value), LONG {0}, std::max(LONG {0}, most)));
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeScrollbarClass()
{
    return std::make_unique<ScrollbarClass>();
}

// Compares the text of the names, not their pointers. Only the Group name itself gets the class
// with behaviour; any other name gets a plain class that relies on superName for it.
std::unique_ptr<BuiltinClass> makeGroupClass(const char *name, const char *superName)
{
    if (std::string(name) == MUIC_Group) {
        return std::make_unique<GroupClass>(name, superName);
    }
    return std::make_unique<PlainGroupClass>(name, superName);
}

std::unique_ptr<BuiltinClass> makeScrollgroupClass()
{
    return std::make_unique<ScrollgroupClass>();
}

}  // namespace sim::detail
