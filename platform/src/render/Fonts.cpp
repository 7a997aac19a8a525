#include "render/Fonts.h"

#include <array>

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <libraries/mui.h>

#include "desktop/Desktop.h"
#include "render/RichText.h"

namespace sim::detail {

namespace {

// The font files of the toolkit's fonts; a missing style is synthesised.
constexpr std::array kFontFiles = {
    "DejaVuSans.ttf",         "DejaVuSans-Bold.ttf",         "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf", "DejaVuSansMono.ttf",      "DejaVuSansMono-Bold.ttf",
    "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
};

int measuredHeight(PangoContext *ctx, const PangoFontDescription *desc, const char *text)
{
    LayoutPtr layout(pango_layout_new(ctx));
    pango_layout_set_font_description(layout.get(), desc);
    pango_layout_set_text(layout.get(), text, -1);
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    return h;
}

int measureHeight(PangoContext *ctx, const PangoFontDescription *desc)
{
    // An empty line takes its height from a font that pango finds apart
    // from the fonts of a text, each time on threads it starts and waits
    // for: found with the font, a layout never waits for them.
    measuredHeight(ctx, desc, "");
    return measuredHeight(ctx, desc, "Ag");
}

}  // namespace

Fonts &Fonts::instance()
{
    // Lives for the process: pango's objects are shared by every window.
    static Fonts *fonts = new Fonts;
    return *fonts;
}

FcConfig *Fonts::fontFiles()
{
    // Kept for the process, as the fonts are.
    static FcConfig *const config = [] {
        FcConfig *made = FcConfigCreate();
        for (const char *file : kFontFiles) {
            const std::string path = std::string(QUILLMERE_FONT_DIR) + "/" + file;
            FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8 *>(path.c_str()));
        }
        return made;
    }();
    return config;
}

Fonts::Fonts()
{
    FcConfig *config = fontFiles();
    if (standin::desktop::headlessForGood()) {
        // pango reads fontconfig's default configuration (the host's whole
        // configuration and font cache) before it answers the first
        // question, though it lays out with this one only. A run without
        // windows shows no other text: this one stands as the default, so
        // that nothing reads the host's.
        FcConfigSetCurrent(config);
    }
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    ctx = pango_font_map_create_context(map);

    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(ctx, 96.0);
    installShapeRenderer(ctx);

    normal = pango_font_description_from_string("DejaVu Sans 13px");
    tiny = pango_font_description_from_string("DejaVu Sans 11px");
    fixed = pango_font_description_from_string("DejaVu Sans Mono 13px");
    big = pango_font_description_from_string("DejaVu Sans 16px");
    heights[0] = measureHeight(ctx, normal);
    heights[1] = measureHeight(ctx, tiny);
    heights[2] = measureHeight(ctx, fixed);
    heights[3] = measureHeight(ctx, big);
}

const PangoFontDescription *Fonts::font(LONG muiFont) const
{
    switch (muiFont) {
    case MUIV_Font_Tiny:
        return tiny;
    case MUIV_Font_Fixed:
        return fixed;
    case MUIV_Font_Big:
        return big;
    default:  // normal, list, button
        return normal;
    }
}

int Fonts::lineHeight(LONG muiFont) const
{
    switch (muiFont) {
    case MUIV_Font_Tiny:
        return heights[1];
    case MUIV_Font_Fixed:
        return heights[2];
    case MUIV_Font_Big:
        return heights[3];
    default:
        return heights[0];
    }
}

int Fonts::textWidth(LONG muiFont, const std::string &text) const
{
    LayoutPtr layout(pango_layout_new(ctx));
    pango_layout_set_font_description(layout.get(), font(muiFont));
    const std::string valid = validUtf8(text);
    pango_layout_set_text(layout.get(), valid.data(), static_cast<int>(valid.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    return w;
}

}  // namespace sim::detail
