/*
 * Builds a row of buttons from label texts and decides what a key press means for them. The
 * constructor turns each label into markup plus a key character and stores the answer on the
 * button itself, so a click handler needs only the button to find it. The two member vectors are
 * filled in step, and key() relies on sharing one index between them. beforeShown() has to run
 * before the window is presented and afterShown() after it.
 */
#include "desktop/gtk/RequesterGadgets.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace sim::desktop {

namespace {

constexpr const char *kAnswerKey = "quillmere-answer";
constexpr const char *kStyleKey = "quillmere-requester-style";
constexpr const char *kGadgetClass = "quillmere-gadget";

// The toolkit's frame of the active object: a one-pixel outline in the
// highlight pen just inside the box, whether the focus came by keys or by
// the pointer.
constexpr const char *kFrameStyle =
    "button.quillmere-gadget:focus { outline: 1px solid #1a59d9; outline-offset: -1px; }";

struct GFreeDeleter {
    void operator()(gchar *p) const { g_free(p); }
};

// Escapes a piece of label for markup, so that an ampersand or angle bracket in it shows as
// itself; the toolkit's allocated copy is freed on return.
std::string escaped(const std::string &text)
{
    const std::unique_ptr<gchar, GFreeDeleter> out(g_markup_escape_text(text.data(), static_cast<gssize>(text.size())));
    return out.get();
}

// The label as markup with its key underlined, and the key (lower case;
// 0 without one). The first underscore that has a character after it marks
// the key and is not shown.
std::pair<std::string, gunichar> markupOf(const std::string &label)
{
    // With "Save_" the underscore is last, so the label is shown whole and has no key. Text that
    // is not valid UTF-8 takes the same way out, as stepping by character below needs valid text.
    const std::size_t at = label.find('_');
    if (at == std::string::npos || at + 1 >= label.size() || !g_utf8_validate(label.data(), -1, nullptr)) {
        return {escaped(label), 0};
    }
    const char *keyStart = label.data() + at + 1;
    const char *keyEnd = g_utf8_next_char(keyStart);
    const std::string key(keyStart, keyEnd);
    // The three pieces are escaped apart so that only the underline tags act as markup. "a_b_c"
    // shows as "ab_c" with the b underlined: later underscores stay.
    const std::string before = label.substr(0, at);
    const std::string after(keyEnd, label.data() + label.size());
    return {escaped(before) + "<u>" + escaped(key) + "</u>" + escaped(after),
            g_unichar_tolower(g_utf8_get_char(keyStart))};
}

void addFrameStyle()
{
    // The provider kept on the display doubles as the mark that the style is already there, so
    // further requesters add no second one.
    GdkDisplay *display = gdk_display_get_default();
    if (!display || g_object_get_data(G_OBJECT(display), kStyleKey)) {
        return;
    }
    GtkCssProvider *provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kFrameStyle, -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(display), kStyleKey, provider, g_object_unref);
}

bool pressKey(guint keyval)
{
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return true;
    default:
        return false;
    }
}

}  // namespace

RequesterGadgets::RequesterGadgets(GtkWidget *box, const std::vector<std::string> &labels)
{
    addFrameStyle();
    // Three labels answer 1, 2 and 0; a single one answers 0. With no labels the loop does not
    // run.
    const auto count = static_cast<long>(labels.size());
    for (long i = 0; i < count; ++i) {
        const auto [markup, key] = markupOf(labels[static_cast<std::size_t>(i)]);
        GtkWidget *label = gtk_label_new(nullptr);
        gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
        GtkWidget *button = gtk_button_new();
        gtk_button_set_child(GTK_BUTTON(button), label);
        gtk_widget_add_css_class(button, kGadgetClass);
        // Numbered 1, 2 ... from the left; the rightmost is 0.
        const long answer = i == count - 1 ? 0 : i + 1;
        g_object_set_data(G_OBJECT(button), kAnswerKey, GINT_TO_POINTER(static_cast<gint>(answer)));
        gtk_box_append(GTK_BOX(box), button);
        gadgets.push_back(button);
        keys.push_back(key);
    }
}

long RequesterGadgets::answerOf(GtkWidget *button)
{
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), kAnswerKey));
}

void RequesterGadgets::beforeShown()
{
    // GTK focuses the first focusable widget of a window it shows.
    for (GtkWidget *gadget : gadgets) {
        // With nothing focusable while the window is presented, GTK finds no gadget to give the
        // focus to.
        gtk_widget_set_focusable(gadget, FALSE);
    }
}

void RequesterGadgets::afterShown(GtkWindow *dialog)
{
    for (GtkWidget *gadget : gadgets) {
        gtk_widget_set_focusable(gadget, TRUE);
    }
    gtk_window_set_focus(dialog, nullptr);
}

RequesterGadgets::KeyUse RequesterGadgets::key(GtkWindow *dialog, guint keyval, GdkModifierType modifiers,
                                              long &answer) const
{
    GtkWidget *focus = gtk_window_get_focus(dialog);
    // The gadget count stands for "no gadget focused".
    std::size_t focused = gadgets.size();
    for (std::size_t i = 0; i < gadgets.size(); ++i) {
        if (gadgets[i] == focus) {
            focused = i;
        }
    }
    if (pressKey(keyval) && !(modifiers & (GDK_CONTROL_MASK | GDK_ALT_MASK))) {
        return focused < gadgets.size() ? KeyUse::Pass : KeyUse::Swallow;
    }
    if (modifiers & GDK_CONTROL_MASK) {
        return KeyUse::Pass;
    }
    const gunichar c = g_unichar_tolower(gdk_keyval_to_unicode(keyval));
    // Unmarked labels hold 0 as their key, so a key press without a character must leave here or
    // it would match them.
    if (c == 0) {
        return KeyUse::Pass;
    }
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < gadgets.size(); ++i) {
        // Insensitive or hidden gadgets neither answer nor count as sharing the key.
        if (keys[i] == c && gtk_widget_is_sensitive(gadgets[i]) && gtk_widget_get_visible(gadgets[i])) {
            marked.push_back(i);
        }
    }
    if (marked.empty()) {
        return KeyUse::Pass;
    }
    if (marked.size() == 1) {
        answer = answerOf(gadgets[marked.front()]);
        return KeyUse::Answer;
    }
    // The next of them after the focused gadget, wrapping.
    std::size_t next = marked.front();
    // With gadgets 0 and 2 marked, focus on 0 or 1 goes to 2, while focus on 2 or on none goes to
    // 0.
    for (const std::size_t i : marked) {
        if (focused < gadgets.size() && i > focused) {
            next = i;
            break;
        }
    }
    gtk_widget_grab_focus(gadgets[next]);
    return KeyUse::Swallow;
}

}  // namespace sim::desktop
