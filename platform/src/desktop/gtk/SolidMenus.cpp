/*
 * Switches a display-wide menu style on or off as the display's compositing and alpha support
 * change. The provider stored on the display is the whole state: present means the style is
 * applied. keepMenusSolid() sets it at once, then leaves follow() to run on each change notice.
 */
#include "desktop/gtk/SolidMenus.h"

namespace sim::desktop {

namespace {

constexpr const char *kProviderKey = "quillmere-solid-menus";
constexpr const char *kWatchKey = "quillmere-solid-menus-watch";

// The theme's border is black at 23 % over the menu's white: the same
// grey, opaque.
constexpr const char *kSolidStyle =
    "popover.background > contents, popover.background > arrow {"
    " box-shadow: none; border-radius: 0; border-color: #c4c4c4; }";

void follow(GdkDisplay *display)
{
    const bool blended = gdk_display_is_composited(display) && gdk_display_is_rgba(display);
    auto *provider = static_cast<GtkCssProvider *>(g_object_get_data(G_OBJECT(display), kProviderKey));
    // When the stored state already fits the display neither branch runs, so repeated notices do
    // not stack providers.
    if (!blended && !provider) {
        provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, kSolidStyle, -1);
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_set_data_full(G_OBJECT(display), kProviderKey, provider, g_object_unref);
    } else if (blended && provider) {
        gtk_style_context_remove_provider_for_display(display, GTK_STYLE_PROVIDER(provider));
        // Clearing the entry drops the reference it held, so it comes after the removal that still
        // uses the provider.
        g_object_set_data(G_OBJECT(display), kProviderKey, nullptr);
    }
}

void onDisplayChanged(GdkDisplay *display, GParamSpec *, gpointer)
{
    follow(display);
}

}  // namespace

void keepMenusSolid(GdkDisplay *display)
{
    if (!display) {
        return;
    }
    follow(display);
    // Marks the display as watched, so a second call does not connect the handlers twice.
    if (!g_object_get_data(G_OBJECT(display), kWatchKey)) {
        g_signal_connect(display, "notify::composited", G_CALLBACK(onDisplayChanged), nullptr);
        g_signal_connect(display, "notify::rgba", G_CALLBACK(onDisplayChanged), nullptr);
        g_object_set_data(G_OBJECT(display), kWatchKey, GINT_TO_POINTER(1));
    }
}

}  // namespace sim::desktop
