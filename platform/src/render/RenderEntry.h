#pragma once

// The render module's table of entries. The module (libplatform_render.so:
// fonts, texts, pictures and painting, with pango, cairo and fontconfig)
// is loaded by the platform library only when the first text is measured
// or the first picture drawn, so that a run that never lays out a window
// (help, a git command's round trip, headless runs before their first
// window) does not pay for loading and initialising those libraries.

#include <cstddef>
#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/renderer.h>

#include "render/Measure.h"
#include "render/Paint.h"

namespace sim::detail {

struct RenderEntry {
    // Reads the toolkit's font files (Fonts.h), which the fonts made later
    // take; called by the thread that loads the module.
    void (*readFontFiles)();

    // Measuring (Measure.h).
    int (*fontLineHeight)(LONG muiFont);
    int (*fontTextWidth)(LONG muiFont, const std::string &text);
    TextSize (*richTextSize)(const std::string &raw, LONG muiFont, char align);
    bool (*pictureSize)(const std::string &path, LONG &width, LONG &height);
    std::string (*specPath)(const std::string &spec);

    // Positions in what is drawn (Paint.h, EditState.h).
    std::size_t (*stringIndexAt)(Object *string, long x, long y);
    std::size_t (*editorIndexAt)(Object *editor, long x, long y);
    bool (*scrollEditor)(Object *editor, long lines);
    void (*keepEditorCursorInView)(Object *editor);
    bool (*listRowBox)(Object *list, LONG row, LONG &x, LONG &y, LONG &w, LONG &h);
    bool (*scrollListSideways)(Object *list, LONG dx);
    ScrollKnob (*scrollKnob)(double length, LONG first, LONG shown, LONG total);

    // The windows' pictures (standin/renderer.h, WindowSurface.h).
    void (*redraw)(Object *window);
    Picture (*picture)(Object *window);
    bool (*savePicture)(Object *window, const std::string &path);
    Picture (*readPicture)(const std::string &path);
    LONG (*menuBarHeight)(Object *window);
    cairo_surface_t *(*windowSurface)(Object *window);

    // Texts for the desktop's own labels (Measure.h).
    std::vector<StyledLine> (*styledLines)(const std::string &raw, char align);
};

}  // namespace sim::detail

// The one symbol the module exports.
extern "C" const sim::detail::RenderEntry *quillmere_render_entry();
