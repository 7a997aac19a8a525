#pragma once

// The fonts of the toolkit's windows: DejaVu loaded into a private
// fontconfig configuration, with fixed cairo font options and 96 dpi, so
// that a text measures and draws the same on every machine.

#include <string>

#include <exec/types.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace sim::detail {

class Fonts {
public:
    static Fonts &instance();
    // A fontconfig configuration of the toolkit's font files alone, made
    // once for the process. Reading the files is the dearest part of making
    // the fonts and depends on no locale: the module's loader reads them on
    // its own thread, ahead of the fonts.
    static FcConfig *fontFiles();

    // The context every layout is made in.
    PangoContext *context() const { return ctx; }
    // The description of a toolkit font value (MUIV_Font_*); inherit is
    // resolved by the caller.
    const PangoFontDescription *font(LONG muiFont) const;
    // One line of the font: the height of its ascent and descent.
    int lineHeight(LONG muiFont) const;
    // The logical width of a plain text in the font.
    int textWidth(LONG muiFont, const std::string &text) const;

    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

private:
    Fonts();
    ~Fonts() = default;

    PangoFontMap *map = nullptr;
    PangoContext *ctx = nullptr;
    PangoFontDescription *normal = nullptr;
    PangoFontDescription *tiny = nullptr;
    PangoFontDescription *fixed = nullptr;
    PangoFontDescription *big = nullptr;
    int heights[4] {};
};

// Frees a PangoLayout at the end of a scope.
struct LayoutPtr {
    PangoLayout *p = nullptr;
    LayoutPtr() = default;
    explicit LayoutPtr(PangoLayout *l) : p(l) {}
    ~LayoutPtr() { reset(nullptr); }
    LayoutPtr(const LayoutPtr &) = delete;
    LayoutPtr &operator=(const LayoutPtr &) = delete;
    LayoutPtr(LayoutPtr &&other) noexcept : p(other.p) { other.p = nullptr; }
    LayoutPtr &operator=(LayoutPtr &&other) noexcept
    {
        if (this != &other) {
            reset(other.p);
            other.p = nullptr;
        }
        return *this;
    }
    void reset(PangoLayout *l)
    {
        if (p) {
            g_object_unref(p);
        }
        p = l;
    }
    PangoLayout *get() const { return p; }
};

}  // namespace sim::detail
