// Menustrip.mui, Menu.mui and Menuitem.mui: menu trees, menu choices and
// pop-up menus answered from the driver's queue (on the desktop, by a
// person when nothing is queued).

#include <string>

#include <standin/inspector.h>

#include "desktop/Dialogs.h"
#include "mui/Classes.h"
#include "mui/Labels.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// Flattens a strip's menu tree for pop-ups, copies it into nested entries for callers, and carries
// out a choice made in it. A pop-up request collects the items in tree order, logs them, takes a
// queued answer or else asks the desktop host, and returns the chosen item's user data, or 0 for
// no choice. A choice has to pass menuRefusal first, because applyMenuChoice checks nothing
// itself. The per-item data lets an item own its title text when it is created with string copying
// on.
struct MenuitemData {
    bool copyStrings = false;
    std::string title;
};

// A title as a user reads it: no key marks, no pen or style codes.
std::string shownTitle(const std::string &title)
{
    return Inspector::plainText(withoutUnderscores(title));
}

// A title of -1 in the low 32 bits is the separator mark, not a pointer, so this has to be asked
// before the title is read as text.
bool isSeparator(Object *item)
{
    return low32(readAttr(item, MUIA_Menuitem_Title)) == -1;
}

std::string titleOf(Object *obj)
{
    if (isA(obj, MUIC_Menuitem)) {
        return isSeparator(obj) ? "" : readText(obj, MUIA_Menuitem_Title);
    }
    if (isA(obj, MUIC_Menu)) {
        return readText(obj, MUIA_Menu_Title);
    }
    return "";
}

// Looks at the object's own flag and ignores its parents; menuRefusal adds the walk upwards. An
// object of another class counts as enabled, so it can't block the items below it.
bool ownEnabled(Object *obj)
{
    if (isA(obj, MUIC_Menuitem)) {
        return readAttr(obj, MUIA_Menuitem_Enabled) == 1;
    }
    if (isA(obj, MUIC_Menu)) {
        return readAttr(obj, MUIA_Menu_Enabled) == 1;
    }
    if (isA(obj, MUIC_Menustrip)) {
        return readAttr(obj, MUIA_Menustrip_Enabled) == 1;
    }
    return true;
}

void collectItems(Object *obj, std::vector<Object *> &out)
{
    for (Object *child : childrenOf(obj)) {
        if (isA(child, MUIC_Menuitem)) {
            out.push_back(child);
        }
        // Recurses into children of other classes too, since items can hang below a Menu; a parent
        // item comes before its sub-items.
        collectItems(child, out);
    }
}

class MenustripClass : public BuiltinClass {
public:
    MenustripClass()
        : BuiltinClass(MUIC_Menustrip, MUIC_Family,
                       {
                           {MUIA_Menustrip_Enabled, Kind::Bool, ISG, 1},
                           {0x8042d718UL, Kind::Bool, IG},
                       })
    {
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        if (msg->MethodID != MUIM_Menustrip_Popup) {
            return false;
        }
        result = popup(obj, reinterpret_cast<Object *>(reinterpret_cast<const IPTR *>(msg)[1]));
        return true;
    }

private:
    static ULONG popup(Object *strip, Object *parent)
    {
        std::vector<Object *> items;
        collectItems(strip, items);
        PopupRecord record;
        record.strip = strip;
        // record.items keeps the order of items, so the index that the desktop host returns for
        // the record also picks the right object. The enabled flag recorded here takes in the
        // whole parent chain.
        for (Object *item : items) {
            record.items.push_back({titleOf(item), static_cast<ULONG>(readAttr(item, MUIA_UserData)),
                                    menuRefusal(item).empty(), readAttr(item, MUIA_Menuitem_Checked) == 1,
                                    isSeparator(item)});
        }
        Logs &l = logs();
        l.popups.push_back(record);
        if (l.popupAnswers.empty() && standin::desktop::dialogHost().popup) {
            // A person chooses on the desktop; the items may change meanwhile.
            const int index = standin::desktop::dialogHost().popup(record, parent);
            Object *chosen = index >= 0 && index < static_cast<int>(items.size()) ? items[index] : nullptr;
            if (!chosen || isSeparator(chosen) || !menuRefusal(chosen).empty()) {
                return 0;
            }
            applyMenuChoice(chosen);
            const ULONG userData = static_cast<ULONG>(readAttr(chosen, MUIA_UserData));
            logs().popups.back().result = userData;
            return userData;
        }
        if (l.popupAnswers.empty()) {
            recordError("popup", "a pop-up menu had no queued answer", strip);
            return 0;
        }
        const PopupAnswer answer = l.popupAnswers.front();
        l.popupAnswers.pop_front();
        // An answer of kind None uses up its queue entry and ends the pop-up with no choice and no
        // error.
        if (answer.kind == PopupAnswer::Kind::None) {
            return 0;
        }
        Object *chosen = nullptr;
        for (Object *item : items) {
            // Both titles are compared in their shown form, so either may carry key marks or style
            // codes. The first match in tree order wins when items share a title or user data.
            const bool match = answer.kind == PopupAnswer::Kind::UserData
                                   ? static_cast<ULONG>(readAttr(item, MUIA_UserData)) == answer.userData
                                   : !isSeparator(item) && shownTitle(titleOf(item)) == shownTitle(answer.title);
            if (match) {
                chosen = item;
                break;
            }
        }
        if (!chosen || isSeparator(chosen) || !menuRefusal(chosen).empty()) {
            recordError("popup",
                        chosen ? "a pop-up answer names a separator or a disabled item"
                               : "a pop-up answer names no item",
                        strip);
            return 0;
        }
        applyMenuChoice(chosen);
        const ULONG userData = static_cast<ULONG>(readAttr(chosen, MUIA_UserData));
        logs().popups.back().result = userData;
        return userData;
    }
};

class MenuClass : public BuiltinClass {
public:
    MenuClass()
        : BuiltinClass(MUIC_Menu, MUIC_Family,
                       {
                           {MUIA_Menu_Title, Kind::TextKept, IG},
                           {MUIA_Menu_Enabled, Kind::Bool, ISG, 1},
                       })
    {
    }
};

class MenuitemClass : public DataClass<MenuitemData> {
public:
    MenuitemClass()
        : DataClass(MUIC_Menuitem, MUIC_Family,
                    {
                        {MUIA_Menuitem_Title, Kind::Word},
                        {MUIA_Menuitem_Enabled, Kind::Bool, ISG, 1},
                        {MUIA_Menuitem_Checkit, Kind::Bool},
                        {MUIA_Menuitem_Toggle, Kind::Bool},
                        {MUIA_Menuitem_Checked, Kind::Bool},
                        {MUIA_Menuitem_CopyStrings, Kind::Bool, IG},
                        {MUIA_Menuitem_CommandString, Kind::Bool},
                        {MUIA_Menuitem_Trigger, Kind::Word, G, 0, true},
                    })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        // Has to run before the tags are applied: builtinDispatcher calls create first, so
        // normalize already knows the flag when the title arrives, whichever of the two tags
        // stands first.
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Menuitem_CopyStrings) {
                data(obj).copyStrings = low32(value) != 0;
            }
        });
        return true;
    }

    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        MenuitemData &d = data(obj);
        // Called by setOne before the value is stored. With copying on, the stored word points
        // into d.title, so the caller's buffer may go away afterwards; null and the separator mark
        // are not text and pass unchanged.
        if (attr == MUIA_Menuitem_Title && d.copyStrings && value && low32(value) != -1) {
            d.title = reinterpret_cast<const char *>(value);
            value = reinterpret_cast<IPTR>(d.title.c_str());
        }
        return true;
    }
};

MenuEntry entryOf(Object *obj)
{
    MenuEntry e;
    e.object = obj;
    e.title = titleOf(obj);
    e.userData = static_cast<ULONG>(readAttr(obj, MUIA_UserData));
    // This is the object's own flag, so an item can be listed as enabled below a disabled menu;
    // menuRefusal gives the combined answer.
    e.enabled = ownEnabled(obj);
    if (isA(obj, MUIC_Menuitem)) {
        e.checked = readAttr(obj, MUIA_Menuitem_Checked) == 1;
        e.separator = isSeparator(obj);
    }
    for (Object *child : childrenOf(obj)) {
        e.items.push_back(entryOf(child));
    }
    return e;
}

}  // namespace

std::unique_ptr<BuiltinClass> makeMenustripClass()
{
    return std::make_unique<MenustripClass>();
}

std::unique_ptr<BuiltinClass> makeMenuClass()
{
    return std::make_unique<MenuClass>();
}

std::unique_ptr<BuiltinClass> makeMenuitemClass()
{
    return std::make_unique<MenuitemClass>();
}

void applyMenuChoice(Object *item)
{
    // Without Toggle a choice can only switch the check mark on: choosing a checked item again
    // leaves it checked. With Toggle an unchecked item goes 1, 0, 1 on repeated choices.
    if (readAttr(item, MUIA_Menuitem_Checkit) == 1) {
        const bool checked = readAttr(item, MUIA_Menuitem_Checked) == 1;
        const bool toggle = readAttr(item, MUIA_Menuitem_Toggle) == 1;
        setAsUser(item, MUIA_Menuitem_Checked, toggle ? !checked : TRUE);
    }
    // Comes after the check mark so that a method notified by the trigger reads the new state.
    // Trigger is declared readable only, which setAsUser overrides, and as an event, so choosing
    // the same item twice notifies twice although the stored TRUE doesn't change.
    setAsUser(item, MUIA_Menuitem_Trigger, TRUE);
}

std::string menuRefusal(Object *item)
{
    if (!isA(item, MUIC_Menuitem)) {
        return "the object is not a menu item";
    }
    if (isSeparator(item)) {
        return "the item is a separator";
    }
    // Starts at the item and climbs, so the nearest disabled object decides the reason. An item
    // nested in a disabled item is told that its menu is disabled.
    for (Object *o = item; o; o = parentOf(o)) {
        if (!ownEnabled(o)) {
            if (o == item) {
                return "the menu item is disabled";
            }
            return isA(o, MUIC_Menustrip) ? "the menu strip is disabled" : "the menu is disabled";
        }
    }
    return "";
}

std::vector<MenuEntry> menuTree(Object *strip)
{
    std::vector<MenuEntry> out;
    for (Object *child : childrenOf(strip)) {
        out.push_back(entryOf(child));
    }
    return out;
}

}  // namespace sim::detail
