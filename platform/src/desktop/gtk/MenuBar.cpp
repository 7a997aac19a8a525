/*
 * Turns the application's menu strip into a GMenu model with one action per item that has no
 * subitems, and keeps both in step with the strip. A bar can be built ahead of its window;
 * createMenuBar then attaches the actions to the window and hands the bar over. Later updates
 * compare a signature of the strip: a difference rebuilds model and actions, a match only
 * refreshes the enabled and checked states. A choice travels from the action to the toolkit, after
 * which the states are read again.
 */
#include "desktop/gtk/MenuBar.h"

#include <cstdint>
#include <string>
#include <vector>

#include <standin/inspector.h>

#include "desktop/gtk/Host.h"
#include "desktop/gtk/HostWindow.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

using namespace detail;

namespace {

Object *stripOf(HostWindow *hw)
{
    Object *app = applicationOf(hw->object);
    return app ? appMenustrip(app) : nullptr;
}

// A title of -1 in place of a string pointer marks a separator, so this test comes before the
// title is read as text.
bool isSeparator(Object *item)
{
    return low32(readAttr(item, MUIA_Menuitem_Title)) == -1;
}

// A title as GTK shows it: no pen or style codes; an underscore is shown
// as it is, not taken as a mnemonic.
std::string labelOf(Object *obj, ULONG attr)
{
    // GTK reads a doubled underscore as a literal one, so "Save_As" goes out as "Save__As".
    const std::string plain = Inspector::plainText(readText(obj, attr));
    std::string out;
    for (char c : plain) {
        out += c;
        if (c == '_') {
            out += '_';
        }
    }
    return out;
}

// Whether a person can choose the item now (the driver's refusal rules).
bool enabledNow(Object *item)
{
    return menuRefusal(item).empty();
}

void chosen(GSimpleAction *action, GVariant *, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    auto *item = static_cast<Object *>(g_object_get_data(G_OBJECT(action), "quillmere-item"));
    // Copied out because the choice runs program code that may close the window; hw is used
    // afterwards only if the toolkit window still has a host window.
    Object *win = hw->object;
    guarded([&] {
        if (item && !isDisposed(item)) {
            chooseMenuItem(applicationOf(win), item);
        }
    });
    // The check mark shows the toolkit's state, whatever the choice did.
    if (hostWindowOf(win)) {
        updateMenuStates(hw);
    }
}

void addItems(HostWindow *hw, GMenu *menu, Object *parent)
{
    GMenu *section = g_menu_new();
    for (Object *item : childrenOf(parent)) {
        if (!isA(item, MUIC_Menuitem)) {
            continue;
        }
        if (isSeparator(item)) {
            // An empty section is not added, so leading or repeated separators leave no gap: A,
            // bar, bar, B gives the two sections A and B.
            if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) {
                g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
                g_object_unref(section);
                section = g_menu_new();
            }
            continue;
        }
        const std::string label = labelOf(item, MUIA_Menuitem_Title);
        bool hasChildren = false;
        for (Object *c : childrenOf(item)) {
            hasChildren = hasChildren || isA(c, MUIC_Menuitem);
        }
        // An item with subitems only opens its submenu, so it gets no action.
        if (hasChildren) {
            GMenu *sub = g_menu_new();
            addItems(hw, sub, item);
            g_menu_append_submenu(section, label.c_str(), G_MENU_MODEL(sub));
            g_object_unref(sub);
            continue;
        }
        // The map's size numbers the actions across all menus and submenus: i0, i1, i2. Names stay
        // unique because the map only grows during a build and is emptied before a rebuild.
        const std::string name = "i" + std::to_string(hw->itemActions.size());
        GSimpleAction *action;
        if (readAttr(item, MUIA_Menuitem_Checkit) == 1) {
            action = g_simple_action_new_stateful(name.c_str(), nullptr,
                                                  g_variant_new_boolean(readAttr(item, MUIA_Menuitem_Checked) == 1));
        } else {
            action = g_simple_action_new(name.c_str(), nullptr);
        }
        // A plain pointer that does not keep the item alive, hence the disposal test in chosen.
        g_object_set_data(G_OBJECT(action), "quillmere-item", item);
        g_signal_connect(action, "activate", G_CALLBACK(chosen), hw);
        g_simple_action_set_enabled(action, enabledNow(item));
        g_action_map_add_action(G_ACTION_MAP(hw->actions), G_ACTION(action));
        hw->itemActions[item] = action;
        g_object_unref(action);  // the group keeps it
        const std::string detailed = "menu." + name;
        g_menu_append(section, label.c_str(), detailed.c_str());
    }
    if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) {
        g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
    }
    g_object_unref(section);
}

GMenuModel *buildModel(HostWindow *hw, Object *strip)
{
    GMenu *bar = g_menu_new();
    for (Object *m : childrenOf(strip)) {
        if (!isA(m, MUIC_Menu)) {
            continue;
        }
        GMenu *menu = g_menu_new();
        addItems(hw, menu, m);
        g_menu_append_submenu(bar, labelOf(m, MUIA_Menu_Title).c_str(), G_MENU_MODEL(menu));
        g_object_unref(menu);
    }
    return G_MENU_MODEL(bar);
}

// What the bar's model is built from: every menu and item with its title.
std::string signatureOf(Object *strip)
{
    // Addresses, titles and the check-item flag go in; enabled and checked states stay out, since
    // they can change without a rebuild. A check item titled Wrap at address 4096 gives
    // "4096:Wrap+".
    std::string out;
    for (Object *o : Inspector().find(strip, [](Object *) { return true; })) {
        out += std::to_string(reinterpret_cast<uintptr_t>(o)) + ":";
        if (isA(o, MUIC_Menu)) {
            out += readText(o, MUIA_Menu_Title);
        } else if (isA(o, MUIC_Menuitem)) {
            out += isSeparator(o) ? "-" : readText(o, MUIA_Menuitem_Title);
            out += readAttr(o, MUIA_Menuitem_Checkit) == 1 ? "+" : "";
        }
        out += "\n";
    }
    return out;
}

void rebuild(HostWindow *hw, Object *strip)
{
    // Handlers go first, as removing an action from the group may drop its last reference. The
    // group itself stays, so the window's link to it remains valid.
    for (auto &[item, action] : hw->itemActions) {
        g_signal_handlers_disconnect_by_data(action, hw);
        g_action_map_remove_action(G_ACTION_MAP(hw->actions), g_action_get_name(G_ACTION(action)));
    }
    hw->itemActions.clear();
    GMenuModel *model = buildModel(hw, strip);
    gtk_popover_menu_bar_set_menu_model(GTK_POPOVER_MENU_BAR(hw->menuBar), model);
    g_object_unref(model);
}

}  // namespace

void prepareMenuBar(HostWindow *hw)
{
    Object *strip = stripOf(hw);
    if (!strip) {
        return;
    }
    hw->actions = g_simple_action_group_new();
    hw->menuSignature = signatureOf(strip);
    GMenuModel *model = buildModel(hw, strip);
    hw->menuBar = gtk_popover_menu_bar_new_from_model(model);
    g_object_unref(model);
    // Held until the window takes it.
    g_object_ref_sink(hw->menuBar);
    hw->menuBarPrepared = true;
}

void dropPreparedMenuBar(HostWindow *hw)
{
    // Once createMenuBar has cleared the flag this does nothing, since the bar is then the
    // window's.
    if (!hw->menuBarPrepared) {
        return;
    }
    hw->menuBarPrepared = false;
    for (auto &[item, action] : hw->itemActions) {
        g_signal_handlers_disconnect_by_data(action, hw);
    }
    hw->itemActions.clear();
    g_object_unref(hw->menuBar);
    hw->menuBar = nullptr;
    g_object_unref(hw->actions);
    hw->actions = nullptr;
    hw->menuSignature.clear();
}

GtkWidget *createMenuBar(HostWindow *hw)
{
    if (!stripOf(hw)) {
        dropPreparedMenuBar(hw);
        return nullptr;
    }
    if (!hw->menuBarPrepared) {
        prepareMenuBar(hw);
    }
    hw->menuBarPrepared = false;
    // The prefix must match the "menu." put before each action name in addItems.
    gtk_widget_insert_action_group(GTK_WIDGET(hw->window), "menu", G_ACTION_GROUP(hw->actions));
    // The menus as they are now, not as they were when it was made: menus
    // changed since are built again, the items' states brought up to date.
    updateMenuStates(hw);
    // Floating again, as a new widget is: the window's box takes it.
    g_object_force_floating(G_OBJECT(hw->menuBar));
    return hw->menuBar;
}

void updateMenuStates(HostWindow *hw)
{
    Object *strip = stripOf(hw);
    if (!strip || !hw->menuBar) {
        return;
    }
    std::string signature = signatureOf(strip);
    if (signature != hw->menuSignature) {
        hw->menuSignature = std::move(signature);
        // The new actions are created with the current states, so nothing is left to refresh.
        rebuild(hw, strip);
        return;
    }
    for (auto &[item, action] : hw->itemActions) {
        g_simple_action_set_enabled(action, enabledNow(item));
        // Only check items were given a state; the other actions have no state type and must not
        // be set.
        if (g_action_get_state_type(G_ACTION(action))) {
            g_simple_action_set_state(action, g_variant_new_boolean(readAttr(item, MUIA_Menuitem_Checked) == 1));
        }
    }
}

}  // namespace sim::desktop
