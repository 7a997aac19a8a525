#pragma once

// Draws the toolkit's objects with cairo: frames, backgrounds and every
// class the program uses. Each object is clipped to its box.

#include <cairo.h>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::detail {

struct Rgb {
    double r, g, b;
};

namespace colours {
constexpr Rgb window {0.85, 0.85, 0.85};
constexpr Rgb button {0.78, 0.78, 0.78};
constexpr Rgb pressed {0.62, 0.66, 0.74};
constexpr Rgb field {1.0, 1.0, 1.0};
constexpr Rgb shine {1.0, 1.0, 1.0};
constexpr Rgb shadow {0.38, 0.38, 0.38};
constexpr Rgb text {0.0, 0.0, 0.0};
constexpr Rgb activeRow {0.24, 0.40, 0.70};
constexpr Rgb activeText {1.0, 1.0, 1.0};
constexpr Rgb markedRow {0.72, 0.80, 0.91};
constexpr Rgb track {0.75, 0.75, 0.75};
constexpr Rgb knob {0.55, 0.55, 0.55};
constexpr Rgb menuBar {0.93, 0.93, 0.93};
constexpr Rgb placeholder {0.55, 0.55, 0.55};
// The outline of the window's active object.
constexpr Rgb highlight {0.10, 0.35, 0.85};
}  // namespace colours

void setColour(cairo_t *cr, const Rgb &c);
void fillBox(cairo_t *cr, double x, double y, double w, double h, const Rgb &c);

// The colour the object fills its box with (its background given as a
// colour, a field's, a button's); false when it shows what lies behind.
bool backgroundOf(Object *obj, Rgb &colour);
// What shows behind the object: the nearest ancestor's background, or the
// window's.
Rgb backdropOf(Object *obj);

// The object and its shown children. `underDisabled`: an ancestor is
// disabled and draws the greyed look over everything inside it.
void paintObject(cairo_t *cr, Object *obj, bool underDisabled);
// The greyed look of a disabled object, over its box.
void paintDisabled(cairo_t *cr, Object *obj);
// True when the object or one of its ancestors is disabled.
bool insideDisabled(Object *obj);

// A built-in image (MUII_PopFile, MUII_PopDrawer ...) in a square.
void paintBuiltinGlyph(cairo_t *cr, double x, double y, double size, LONG number);

// Lists (ListPaint.cpp).
void paintList(cairo_t *cr, Object *list);
// One row of a list drawn before; false when the list must be drawn whole.
bool paintListRow(cairo_t *cr, Object *list, LONG row);
void paintTextEditor(cairo_t *cr, Object *editor);
// The part of a list row that is in view, in window coordinates; false
// when the row is out of view or does not exist.
bool listRowBox(Object *list, LONG row, LONG &x, LONG &y, LONG &w, LONG &h);
// Scrolls the rows of a list that scrolls sideways by dx pixels, within
// their width; false when nothing moved.
bool scrollListSideways(Object *list, LONG dx);
void paintScrollbar(cairo_t *cr, double x, double y, double w, double h, bool vertical, LONG first, LONG shown,
                    LONG total);

// Where a scroll bar's knob lies along a track of `length` pixels: its
// offset from the track's start and its length (the whole track when
// everything is shown).
struct ScrollKnob {
    double position = 0;
    double length = 0;
};
ScrollKnob scrollKnob(double length, LONG first, LONG shown, LONG total);

}  // namespace sim::detail
