/*
 * Draws the interface's object tree onto a cairo context, from boxes that must already be laid
 * out. paintObject is the recursive entry: it clips to the object's box, lets paintSelf draw
 * background, class content and frame, then descends into the children and adds the focus outline
 * and the disabled veil. Attributes are read afresh at each paint, so no drawing state is kept
 * between calls. The single-line string code works out its text position in one place, which
 * painting and the mapping from pointer to cursor share, so the two agree on where a character
 * stands.
 */
#include "render/Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mui/classes/Lists.h"
#include "mui/classes/Terminal.h"
#include "mui/classes/TerminalScreen.h"
#include "render/EditState.h"
#include "render/Fonts.h"
#include "render/Images.h"
#include "render/Layout.h"
#include "render/RichText.h"
#include "render/TextArea.h"

namespace sim::detail {

namespace {

// A box in the context's own coordinates, as doubles so that strokes can be placed on half pixels.
struct Rect {
    double x, y, w, h;
};

// Reads the area data without a check, so the object must have some; paintObject and paintTabs
// test for it before they get here.
Rect boxOf(Object *obj)
{
    const AreaData *d = areaData(obj);
    return Rect {static_cast<double>(d->left), static_cast<double>(d->top), static_cast<double>(d->width),
                 static_cast<double>(d->height)};
}

// The box less its insets. When the insets exceed the box the size stops at 0: a box 6 wide with
// insets of 4 and 4 gives width 0, not -2, so later divisions of the space never see a negative
// size.
Rect innerOf(Object *obj)
{
    const Rect b = boxOf(obj);
    const Insets in = insetsOf(obj);
    return Rect {b.x + in.left, b.y + in.top, std::max(0.0, b.w - in.left - in.right),
                 std::max(0.0, b.h - in.top - in.bottom)};
}

// A one-pixel stroke covers half a pixel on either side of its path, so callers pass coordinates
// ending in .5 across the line's direction; whole numbers would smear it over two pixels. The
// colour and line width stay set in the context afterwards.
void line(cairo_t *cr, double x0, double y0, double x1, double y1, const Rgb &c)
{
    setColour(cr, c);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Two one-pixel bevels: raised (light above and left) or recessed.
void bevel(cairo_t *cr, const Rect &r, bool raised)
{
    const Rgb light = raised ? colours::shine : colours::shadow;
    const Rgb dark = raised ? colours::shadow : colours::shine;
    // The second pass lies one pixel further in and uses each colour averaged with a light grey of
    // 0.85, so the edge fades towards the inside. A component of 0.25, for example, becomes 0.55
    // there.
    for (int i = 0; i < 2; ++i) {
        const double x0 = r.x + i + 0.5;
        const double y0 = r.y + i + 0.5;
        const double x1 = r.x + r.w - i - 0.5;
        const double y1 = r.y + r.h - i - 0.5;
        const Rgb lc = i == 0 ? light : Rgb {(light.r + 0.85) / 2, (light.g + 0.85) / 2, (light.b + 0.85) / 2};
        const Rgb dc = i == 0 ? dark : Rgb {(dark.r + 0.85) / 2, (dark.g + 0.85) / 2, (dark.b + 0.85) / 2};
        line(cr, x0, y1, x0, y0, lc);
        line(cr, x0, y0, x1, y0, lc);
        line(cr, x1, y0, x1, y1, dc);
        line(cr, x1, y1, x0, y1, dc);
    }
}

void etched(cairo_t *cr, const Rect &r)
{
    setColour(cr, colours::shadow);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 2, r.h - 2);
    cairo_stroke(cr);
    setColour(cr, colours::shine);
    cairo_rectangle(cr, r.x + 1.5, r.y + 1.5, r.w - 2, r.h - 2);
    cairo_stroke(cr);
}

// Being selected is not enough: without an input mode the object is no button, and its selected
// state does not change its frame or background.
bool isPressedLook(Object *obj)
{
    return readAttr(obj, MUIA_Selected) == 1 && low32(readAttr(obj, MUIA_InputMode)) != 0;
}

// The window holds the active object, so this compares the object with the window's attribute. An
// object outside a window is never active.
bool isActiveObject(Object *obj)
{
    Object *win = windowObjectOf(obj);
    return win && reinterpret_cast<Object *>(readAttr(win, MUIA_Window_ActiveObject)) == obj;
}

// Runs after the content in paintSelf, so the frame lies on top of it. A group gets a groove with
// its title, button and register frames are raised, and the other kinds are recessed, as is a
// raised one while it looks pressed.
void paintFrame(cairo_t *cr, Object *obj)
{
    const LONG frame = drawnFrameOf(obj);
    const Rect b = boxOf(obj);
    if (frame == MUIV_Frame_None) {
        return;
    }
    if (frame == MUIV_Frame_Group) {
        const std::string title = readText(obj, MUIA_FrameTitle);
        Rect r = b;
        if (!title.empty()) {
            // The groove's top edge runs through the middle of the title's line. With a line
            // height of 16 the groove starts 8 lower and is 8 shorter, so its bottom edge stays
            // where it was.
            const double half = Fonts::instance().lineHeight(MUIV_Font_Normal) / 2.0;
            r.y += half;
            r.h -= half;
        }
        etched(cr, r);
        if (!title.empty()) {
            RichText t(title, MUIV_Font_Normal);
            // Four pixels of room on each side of the title; the filled box below must come after
            // the groove and before the text, as it cuts the gap in the line that the title stands
            // in.
            const double w = t.width() + 8;
            const double x = b.x + (b.w - w) / 2;
            fillBox(cr, x, b.y, w, t.height(), colours::window);
            const double pen[3] = {0, 0, 0};
            t.draw(cr, x + 4, b.y, t.width(), t.height(), pen);
        }
        return;
    }
    const bool raised = frame == MUIV_Frame_Button || frame == MUIV_Frame_Register;
    bevel(cr, b, raised && !isPressedLook(obj));
}

// One colour component of a "2:" background text: eight hex digits whose top
// byte counts; fewer digits are read from the left ("f0" is 0xf0).
bool specComponent(const std::string &digits, double &out)
{
    // The length and digit test comes first because std::stoul throws on text without digits, and
    // would quietly stop at the first wrong character otherwise.
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    // A single digit is doubled, so "f" means 0xff and "8" means 0x88, which keeps the full range
    // within reach. Longer texts count by their first two digits only: "80000000" gives 0x80,
    // about 0.502.
    const std::string top = digits.size() == 1 ? digits + digits : digits.substr(0, 2);
    out = static_cast<double>(std::stoul(top, nullptr, 16)) / 255.0;
    return true;
}

// A background given as text, "2:rrrrrrrr,gggggggg,bbbbbbbb"; false for
// anything else. The colour written three times as RRGGBB (a file status's
// pen) is that colour.
bool specColour(const char *spec, Rgb &out)
{
    const std::string text = spec;
    if (text.rfind("2:", 0) != 0) {
        return false;
    }
    std::string parts[3];
    std::size_t at = 2;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',', at);
        // The first two parts must end in a comma and the third must not, so both a missing and a
        // surplus component reject the text.
        if ((i < 2) != (comma != std::string::npos)) {
            return false;
        }
        parts[i] = text.substr(at, i < 2 ? comma - at : std::string::npos);
        at = comma + 1;
    }
    // Six equal digits in each part mean one RRGGBB colour. "2:ff8000,ff8000,ff8000" gives red
    // 0xff, green 0x80 and blue 0x00; read as separate components it would have been white, since
    // each part starts with ff.
    if (parts[0].size() == 6 && parts[0] == parts[1] && parts[1] == parts[2]) {
        return specComponent(parts[0].substr(0, 2), out.r) && specComponent(parts[0].substr(2, 2), out.g) &&
               specComponent(parts[0].substr(4, 2), out.b);
    }
    return specComponent(parts[0], out.r) && specComponent(parts[1], out.g) && specComponent(parts[2], out.b);
}

}  // namespace

// Finds the background an object has of its own; false means that it has none and what lies behind
// shows through. The first match wins: a colour given as text, then the field colour of the input
// and list classes, then the pressed look, then the button colour. A pressed button therefore
// takes the pressed colour, while a string keeps its field colour.
bool backgroundOf(Object *obj, Rgb &colour)
{
    const IPTR background = readAttr(obj, MUIA_Background);
    // The attribute holds either a small number or a pointer to text. Values below 0x10000 count
    // as numbers and must not be dereferenced.
    if (background >= 0x10000 && specColour(reinterpret_cast<const char *>(background), colour)) {
        return true;
    }
    if (isA(obj, MUIC_String) || isA(obj, MUIC_TextEditor) || isA(obj, MUIC_List)) {
        colour = colours::field;
    } else if (isPressedLook(obj)) {
        colour = colours::pressed;
    } else if (drawnFrameOf(obj) == MUIV_Frame_Button || low32(background) == MUII_ButtonBack) {
        colour = colours::button;
    } else {
        return false;
    }
    return true;
}

// The colour that is seen behind an object: the nearest background going up from the object itself
// through its parents, or the window's colour when the walk reaches the top or a parent without
// area data.
Rgb backdropOf(Object *obj)
{
    Rgb colour = colours::window;
    for (Object *o = obj; o && areaData(o); o = parentOf(o)) {
        if (backgroundOf(o, colour)) {
            break;
        }
    }
    return colour;
}

namespace {

void paintBackground(cairo_t *cr, Object *obj)
{
    Rgb colour {};
    if (backgroundOf(obj, colour)) {
        const Rect b = boxOf(obj);
        fillBox(cr, b.x, b.y, b.w, b.h, colour);
    }
}

void paintText(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const std::string shown = readText(obj, MUIA_Text_PreParse) + readText(obj, MUIA_Text_Contents);
    // Buttons centre their texts; made labels stand right of their cell
    // unless their flags say left or centred.
    char align = frameOf(obj) == MUIV_Frame_Button ? 'c' : 'l';
    if (NotifyData *nd = notifyData(obj); nd && nd->store.count(SIMA_LabelFlags)) {
        // The centre flag is tested first and so wins when both flags are set. With neither set
        // the label stands right.
        const IPTR flags = nd->store[SIMA_LabelFlags];
        align = (flags & 0x800) ? 'c' : (flags & 0x400) ? 'l' : 'r';
    }
    RichText text(shown, fontOf(obj), align);
    // A text given less room than it needs (its window kept its size while
    // the text grew) ends in an ellipsis; a path keeps its end in view
    // (the drawer or the file it names).
    text.ellipsize(static_cast<int>(in.w), text.looksLikePath());
    // The key that presses it, as the keyboard control reads it.
    if (const LONG key = low32(readAttr(obj, MUIA_ControlChar)); key > 0 && key < 0x80) {
        text.underlineKey(static_cast<char>(key));
    }
    const double pen[3] = {0, 0, 0};
    text.draw(cr, in.x, in.y, in.w, in.h, pen);
}

// How a string gadget shows its contents: the text laid out, where it
// starts (scrolled left so that the cursor stays in view) and the cursor.
struct StringView {
    LayoutPtr layout;
    std::string shown;
    bool placeholder = false;
    bool active = false;
    EditCursor cursor;
    double x = 0, y = 0;
    int w = 0, h = 0;
};

// Lays out a single-line string for both paintString and stringIndexAt. A change to the scrolling
// or the position belongs here, or clicks would land beside the character that is shown.
StringView stringView(Object *obj)
{
    const Rect in = innerOf(obj);
    const std::string contents = readText(obj, MUIA_String_Contents);
    Fonts &fonts = Fonts::instance();
    StringView v;
    v.layout.reset(pango_layout_new(fonts.context()));
    pango_layout_set_font_description(v.layout.get(), fonts.font(fontOf(obj)));
    v.active = isActiveObject(obj);
    v.shown = contents;
    v.cursor = editCursor(obj, contents);
    // The placeholder stands in only while the field is empty and inactive. Once it is active the
    // real, empty contents are laid out, so the cursor is placed in those and not in the hint.
    if (contents.empty() && !v.active) {
        v.shown = readText(obj, MUIA_String_Placeholder);
        v.placeholder = true;
    }
    pango_layout_set_text(v.layout.get(), v.shown.data(), static_cast<int>(v.shown.size()));
    pango_layout_get_pixel_size(v.layout.get(), &v.w, &v.h);
    double shift = 0;
    if (v.active) {
        PangoRectangle pos;
        pango_layout_index_to_pos(v.layout.get(), static_cast<int>(v.cursor.cursor), &pos);
        const double cursorX = pango_units_to_double(pos.x);
        // Scrolls just far enough to keep the cursor's bar inside the field, with 2 pixels for its
        // 1.5 width. With an inner width of 100 and the cursor at 130 the shift is 32, which puts
        // the cursor at 98. An inactive field has no shift and shows its start.
        shift = std::max(0.0, cursorX + 2 - in.w);
    }
    v.x = in.x - shift;
    // Centred vertically, then rounded down to a whole pixel so that the text's rows line up with
    // the screen's.
    v.y = std::floor(in.y + (in.h - v.h) / 2);
    return v;
}

// The index counts bytes of the UTF-8 text, as pango does, not characters. The result includes the
// scrolling, being measured from the view's x.
double indexX(const StringView &v, std::size_t index)
{
    PangoRectangle pos;
    pango_layout_index_to_pos(v.layout.get(), static_cast<int>(index), &pos);
    return v.x + pango_units_to_double(pos.x);
}

// The selection goes under the text and the cursor over it, so the order of the three steps
// matters. Text scrolled out on the left is cut off by the clip that paintObject has set.
void paintString(cairo_t *cr, Object *obj)
{
    const StringView v = stringView(obj);
    if (v.active && v.cursor.hasSelection()) {
        const double from = indexX(v, v.cursor.from());
        fillBox(cr, from, v.y, indexX(v, v.cursor.to()) - from, v.h, colours::markedRow);
    }
    setColour(cr, v.placeholder ? colours::placeholder : colours::text);
    cairo_move_to(cr, v.x, v.y);
    pango_cairo_show_layout(cr, v.layout.get());
    if (v.active) {
        fillBox(cr, indexX(v, v.cursor.cursor), v.y, 1.5, v.h, colours::text);
    }
}

void paintBuiltinImage(cairo_t *cr, const Rect &r, LONG number, bool selected, bool checkmark)
{
    // Glyph and checkmark are square: the shorter side gives the size and the square is centred in
    // the box. A box of 30 by 20 puts a square of 20 at x + 5.
    const double s = std::min(r.w, r.h);
    const double x = r.x + (r.w - s) / 2;
    const double y = r.y + (r.h - s) / 2;
    if (checkmark) {
        fillBox(cr, x + 1, y + 1, s - 2, s - 2, colours::field);
        bevel(cr, Rect {x, y, s, s}, false);
        if (selected) {
            setColour(cr, colours::text);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, x + s * 0.25, y + s * 0.5);
            cairo_line_to(cr, x + s * 0.45, y + s * 0.72);
            cairo_line_to(cr, x + s * 0.78, y + s * 0.28);
            cairo_stroke(cr);
        }
        return;
    }
    paintBuiltinGlyph(cr, x, y, s, number);
}

}  // namespace

// Turns a point into a byte index into the contents, the inverse of indexX. Multi-line strings
// have their own layout and are passed on. In a single line the height does not matter, so y is
// unused there.
std::size_t stringIndexAt(Object *string, long x, long y)
{
    if (isMultiLineString(string)) {
        return textAreaIndexAt(string, x, y);
    }
    const StringView v = stringView(string);
    // The text on show is the hint and not the contents, which are empty, so 0 is the only valid
    // index.
    if (v.placeholder) {
        return 0;
    }
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(v.layout.get(), pango_units_from_double(x - v.x), 0, &index, &trailing);
    // A point past the middle of a character puts the cursor after it.
    while (trailing-- > 0 && index < static_cast<int>(v.shown.size())) {
        ++index;
        while (index < static_cast<int>(v.shown.size()) && (static_cast<unsigned char>(v.shown[index]) & 0xc0) == 0x80) {
            ++index;
        }
    }
    return static_cast<std::size_t>(index);
}

void paintBuiltinGlyph(cairo_t *cr, double x, double y, double s, LONG number)
{
    cairo_save(cr);
    // The current path is not part of what cairo_save keeps, so a path left by the caller would be
    // stroked along with the glyph if it were not dropped here.
    cairo_new_path(cr);
    setColour(cr, colours::shadow);
    cairo_set_line_width(cr, 1);
    if (number == MUII_PopDrawer) {
        // A drawer: a folder outline.
        cairo_rectangle(cr, x + 2.5, y + 5.5, s - 5, s - 8);
        cairo_move_to(cr, x + 2.5, y + 5.5);
        cairo_line_to(cr, x + 4.5, y + 3.5);
        cairo_line_to(cr, x + s / 2, y + 3.5);
        cairo_line_to(cr, x + s / 2 + 2, y + 5.5);
    } else {
        // A file: a page with lines.
        cairo_rectangle(cr, x + 3.5, y + 2.5, s - 7, s - 5);
        for (double ly = y + 6.5; ly < y + s - 4; ly += 3) {
            cairo_move_to(cr, x + 5.5, ly);
            cairo_line_to(cr, x + s - 5.5, ly);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// The picture is drawn at its own size from the box's top left corner, without scaling; what
// reaches beyond the object's box is cut off by paintObject's clip.
void paintPicture(cairo_t *cr, const Rect &r, const std::string &path)
{
    if (cairo_surface_t *p = loadPicture(path)) {
        cairo_set_source_surface(cr, p, r.x, r.y);
        cairo_paint(cr);
    }
    // A missing picture leaves its box empty.
}

// The spec is 0, a small image number or a pointer to text. A text that names no path and is no
// "5:" spec falls through and is drawn as built-in image 0, which is the page glyph.
void paintImage(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const IPTR spec = readAttr(obj, MUIA_Image_Spec);
    const bool selected = readAttr(obj, MUIA_Selected) == 1;
    if (spec != 0 && spec >= 0x10000) {
        const std::string text = reinterpret_cast<const char *>(spec);
        const std::string path = specPath(text);
        // A file spec draws its picture, and nothing when its path is empty
        // (a host logo for a host that has none).
        if (!path.empty() || text.rfind("5:", 0) == 0) {
            paintPicture(cr, in, path);
            return;
        }
    }
    // A toggling image without a spec is a checkmark. It draws its own box, so the button look
    // below is meant for the other images that take input.
    const bool checkmark = spec == 0 && low32(readAttr(obj, MUIA_InputMode)) == MUIV_InputMode_Toggle;
    if (!checkmark && low32(readAttr(obj, MUIA_InputMode)) != 0) {
        fillBox(cr, in.x, in.y, in.w, in.h, selected ? colours::pressed : colours::button);
        bevel(cr, in, !selected);
    }
    paintBuiltinImage(cr, in, spec < 0x10000 ? static_cast<LONG>(spec) : 0, selected, checkmark);
}

void paintRectangle(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const bool hbar = readAttr(obj, MUIA_Rectangle_HBar) == 1;
    const bool vbar = readAttr(obj, MUIA_Rectangle_VBar) == 1;
    if (hbar) {
        const double y = std::floor(in.y + in.h / 2) - 0.5;
        const std::string title = readText(obj, MUIA_Rectangle_BarTitle);
        // Without a title the gap is empty and lies in the middle, so the two halves of the bar
        // meet. With an inner width of 200 and a title 40 wide the gap runs from 76 to 124: the
        // title and 4 pixels on each side.
        double gapFrom = in.x + in.w / 2;
        double gapTo = gapFrom;
        if (!title.empty()) {
            RichText t(title, fontOf(obj));
            gapFrom = in.x + (in.w - t.width()) / 2 - 4;
            gapTo = gapFrom + t.width() + 8;
            const double pen[3] = {0, 0, 0};
            t.draw(cr, gapFrom + 4, in.y, t.width(), in.h, pen);
        }
        for (const auto &[from, to] : {std::pair {in.x, gapFrom}, std::pair {gapTo, in.x + in.w}}) {
            line(cr, from, y, to, y, colours::shadow);
            line(cr, from, y + 1, to, y + 1, colours::shine);
        }
    } else if (vbar) {
        const double x = std::floor(in.x + in.w / 2) - 0.5;
        line(cr, x, in.y, x, in.y + in.h, colours::shadow);
        line(cr, x + 1, in.y, x + 1, in.y + in.h, colours::shine);
    }
}

void paintBalance(cairo_t *cr, Object *obj)
{
    const Rect b = boxOf(obj);
    // The bar has no direction attribute here; its box tells. Taller than wide means a vertical
    // line, and a square box counts as horizontal.
    const bool vertical = b.h > b.w;  // a bar between side-by-side children
    if (vertical) {
        const double x = std::floor(b.x + b.w / 2) - 0.5;
        line(cr, x, b.y, x, b.y + b.h, colours::shadow);
        line(cr, x + 1, b.y, x + 1, b.y + b.h, colours::shine);
    } else {
        const double y = std::floor(b.y + b.h / 2) - 0.5;
        line(cr, b.x, y, b.x + b.w, y, colours::shadow);
        line(cr, b.x, y + 1, b.x + b.w, y + 1, colours::shine);
    }
}

void paintCycle(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const auto *const *entries = reinterpret_cast<const char *const *>(readAttr(obj, MUIA_Cycle_Entries));
    const LONG active = low32(readAttr(obj, MUIA_Cycle_Active));
    LONG n = 0;
    // The entries are a list of pointers ended by a null one. Counting them first lets the active
    // index be checked before use; no list gives a count of 0, and then only the glyph and
    // separator are drawn.
    while (entries && entries[n]) {
        ++n;
    }
    // The cycle glyph: a turning arrow left of a separator.
    const double cx = in.x + 8;
    const double cy = in.y + in.h / 2;
    setColour(cr, colours::text);
    cairo_set_line_width(cr, 1.2);
    cairo_new_path(cr);
    // The arc leaves out a gap between -0.3 and 0.6 radians, which makes the circle look like a
    // turning arrow. The text starts at 22, right of the separator at 18.5.
    cairo_arc(cr, cx, cy, 4, 0.6, 2 * M_PI - 0.3);
    cairo_stroke(cr);
    line(cr, in.x + 18.5, in.y, in.x + 18.5, in.y + in.h, colours::shadow);
    if (active >= 0 && active < n) {
        RichText t(entries[active], fontOf(obj), 'c');
        const double pen[3] = {0, 0, 0};
        t.draw(cr, in.x + 22, in.y, in.w - 22, in.h, pen);
    }
}

void paintRadio(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const auto *const *entries = reinterpret_cast<const char *const *>(readAttr(obj, MUIA_Radio_Entries));
    const LONG active = low32(readAttr(obj, MUIA_Radio_Active));
    // Each entry takes one line of the font and 2 pixels more, and the dot is centred in that row:
    // with a line height of 16, entry 2 starts 36 below the top and its dot is centred at 45.
    const double rowH = Fonts::instance().lineHeight(fontOf(obj)) + 2;
    const double pen[3] = {0, 0, 0};
    for (LONG i = 0; entries && entries[i]; ++i) {
        const double y = in.y + i * rowH;
        const double cy = y + rowH / 2;
        setColour(cr, colours::field);
        cairo_new_path(cr);
        cairo_arc(cr, in.x + 7, cy, 5.5, 0, 2 * M_PI);
        // Keeps the circle as the current path so that the stroke below can outline the same
        // shape.
        cairo_fill_preserve(cr);
        setColour(cr, colours::shadow);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (i == active) {
            setColour(cr, colours::text);
            cairo_new_path(cr);
            cairo_arc(cr, in.x + 7, cy, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        RichText t(entries[i], fontOf(obj));
        t.draw(cr, in.x + 18, y, in.w - 18, rowH, pen);
    }
}

// The text of the value, through the object's own format if it has one and as a plain decimal
// otherwise. The format gets exactly one argument word.
std::string numericText(Object *obj)
{
    const IPTR value = readAttr(obj, MUIA_Numeric_Value);
    const auto *format = reinterpret_cast<const char *>(readAttr(obj, MUIA_Numeric_Format));
    return formatWords(obj, format ? format : "%ld", &value, 1);
}

// A numeric object that is no slider is just its centred text. A slider is a track with a raised
// knob that carries the text, so the knob moves the number along with it.
void paintNumeric(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const double pen[3] = {0, 0, 0};
    if (!isA(obj, MUIC_Slider)) {
        RichText t(numericText(obj), fontOf(obj), 'c');
        t.draw(cr, in.x, in.y, in.w, in.h, pen);
        return;
    }
    const LONG min = low32(readAttr(obj, MUIA_Numeric_Min));
    const LONG max = low32(readAttr(obj, MUIA_Numeric_Max));
    const LONG value = low32(readAttr(obj, MUIA_Numeric_Value));
    RichText t(numericText(obj), fontOf(obj), 'c');
    // Wide enough for the text with 4 pixels on each side and at least 24, but never wider than
    // the track, which keeps the span below from going negative.
    const double knobW = std::min(in.w, std::max(24.0, t.width() + 8.0));
    const double span = in.w - knobW;
    // Only the space the knob leaves free counts as travel. For a track of 200 with a knob of 38
    // the span is 162, and value 25 in the range 0 to 100 puts the knob at 40.5. An empty range
    // would divide by zero, so the knob then stays at the left.
    const double pos = max > min ? span * (value - min) / (max - min) : 0;
    fillBox(cr, in.x, in.y, in.w, in.h, colours::track);
    const Rect knob {in.x + pos, in.y, knobW, in.h};
    fillBox(cr, knob.x, knob.y, knob.w, knob.h, colours::button);
    bevel(cr, knob, true);
    t.draw(cr, knob.x, knob.y, knob.w, knob.h, pen);
}

void paintPen(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const auto *rgb = reinterpret_cast<const struct MUI_RGBcolor *>(readAttr(obj, MUIA_Pendisplay_RGBcolor));
    if (rgb) {
        // Each component is a 32-bit fraction of which the top byte is used: 0x80000000 becomes
        // 128, or about 0.502.
        fillBox(cr, in.x, in.y, in.w, in.h, Rgb {(rgb->red >> 24) / 255.0, (rgb->green >> 24) / 255.0,
                                                 (rgb->blue >> 24) / 255.0});
        return;
    }
    // No colour: a hatched box.
    setColour(cr, colours::shadow);
    cairo_set_line_width(cr, 1);
    // Each line rises to the right by the box's height, so the first ones start that far left of
    // the box; otherwise its upper left corner would stay empty.
    for (double x = in.x - in.h; x < in.x + in.w; x += 4) {
        cairo_move_to(cr, x, in.y + in.h);
        cairo_line_to(cr, x + in.h, in.y);
    }
    cairo_stroke(cr);
}

// Draws the tabs directly from the title's children, since paintObject does not descend into a
// title. The page shown is an attribute of the group around the title.
void paintTabs(cairo_t *cr, Object *title)
{
    Object *group = parentOf(title);
    const LONG active = group ? low32(readAttr(group, MUIA_Group_ActivePage)) : 0;
    const double pen[3] = {0, 0, 0};
    LONG index = 0;
    for (Object *tab : childrenOf(title)) {
        if (!areaData(tab) || readAttr(tab, MUIA_ShowMe) != 1) {
            continue;
        }
        const Rect r = boxOf(tab);
        // Hidden tabs are skipped before the count goes up, so the index runs over shown tabs, as
        // drawsChild counts the shown pages. The active tab stands 2 pixels higher and has the
        // window's colour.
        const bool on = index++ == active;
        fillBox(cr, r.x + 1, r.y + (on ? 0 : 2), r.w - 2, r.h, on ? colours::window : colours::button);
        line(cr, r.x + 0.5, r.y + r.h, r.x + 0.5, r.y + (on ? 0.5 : 2.5), colours::shine);
        line(cr, r.x, r.y + (on ? 0.5 : 2.5), r.x + r.w - 1, r.y + (on ? 0.5 : 2.5), colours::shine);
        line(cr, r.x + r.w - 0.5, r.y + (on ? 0.5 : 2.5), r.x + r.w - 0.5, r.y + r.h, colours::shadow);
        const std::string text = readText(tab, MUIA_Text_PreParse) + readText(tab, MUIA_Text_Contents);
        RichText t(text, fontOf(tab), 'c');
        t.draw(cr, r.x, r.y + (on ? 0 : 1), r.w, r.h, pen);
    }
    const Rect b = boxOf(title);
    line(cr, b.x, b.y + b.h - 0.5, b.x + b.w, b.y + b.h - 0.5, colours::shine);
}

// The eight colours of the terminal's SGR 30-37 and 40-47, and the bright
// forms bold text takes.
Rgb terminalColour(int index, bool bright)
{
    static const Rgb normal[8] = {{0.0, 0.0, 0.0},  {0.75, 0.0, 0.0},  {0.0, 0.75, 0.0},  {0.75, 0.75, 0.0},
                                  {0.2, 0.3, 0.9},  {0.75, 0.0, 0.75}, {0.0, 0.75, 0.75}, {0.8, 0.8, 0.8}};
    static const Rgb light[8] = {{0.4, 0.4, 0.4}, {1.0, 0.3, 0.3}, {0.3, 1.0, 0.3}, {1.0, 1.0, 0.3},
                                 {0.4, 0.5, 1.0}, {1.0, 0.3, 1.0}, {0.3, 1.0, 1.0}, {1.0, 1.0, 1.0}};
    // The mask keeps the index within the eight entries whatever is passed, so 9 gives the colour
    // of 1.
    return bright ? light[index & 7] : normal[index & 7];
}

// The view's cells in the fixed font (the screen, or earlier lines while the
// view is scrolled back), run by run of equal attributes, and the cursor as
// an inverted cell while the view shows the newest output.
void paintTerminal(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const Rgb background {0.05, 0.05, 0.05};
    fillBox(cr, in.x, in.y, in.w, in.h, background);
    const TerminalScreen *screen = terminalScreen(obj);
    if (!screen) {
        return;
    }
    Fonts &fonts = Fonts::instance();
    const double cellW = fonts.textWidth(MUIV_Font_Fixed, "M");
    const double cellH = fonts.lineHeight(MUIV_Font_Fixed);
    // The cell size is the divisor below, so a font without a size leaves just the background.
    if (cellW <= 0 || cellH <= 0) {
        return;
    }
    LayoutPtr layout(pango_layout_new(fonts.context()));
    pango_layout_set_font_description(layout.get(), fonts.font(MUIV_Font_Fixed));
    const bool cursorShown = screen->viewOffset() == 0;
    // One row more than fits whole, so that a partly visible one is drawn too: a height of 100
    // with cells of 16 gives 6 + 1 rows. The screen's own size is the upper limit. Rows and
    // columns count from 1.
    const long rows = std::min(screen->rows(), static_cast<long>(in.h / cellH) + 1);
    const long columns = std::min(screen->columns(), static_cast<long>(in.w / cellW) + 1);
    for (long row = 1; row <= rows; ++row) {
        const double y = in.y + (row - 1) * cellH;
        long column = 1;
        while (column <= columns) {
            TerminalCell first = screen->viewCell(column, row);
            const bool cursorHere = cursorShown && row == screen->cursorRow() && column == screen->cursorCellColumn();
            if (cursorHere) {
                // Flipping the flag, not setting it, keeps the cursor visible on a cell that is
                // already inverse.
                first.inverse = !first.inverse;
            }
            // A run of cells drawn alike (the cursor's cell is a run of its own).
            std::string text;
            long end = column;
            for (; end <= columns; ++end) {
                TerminalCell c = screen->viewCell(end, row);
                const bool cursorThere = cursorShown && row == screen->cursorRow() && end == screen->cursorCellColumn();
                // The first cell is taken without a comparison, so a run has at least one cell and
                // the outer loop always moves on. Characters do not end a run, only attributes and
                // the cursor do.
                if (end > column && (cursorThere || cursorHere || c.fg != first.fg || c.bg != first.bg ||
                                     c.bold != first.bold || c.underline != first.underline ||
                                     c.inverse != first.inverse || c.blink != first.blink ||
                                     c.invisible != first.invisible)) {
                    break;
                }
                // Latin-1 to UTF-8; invisible cells show their background.
                if (c.invisible) {
                    text += ' ';
                } else if (c.ch < 0x80) {
                    text += static_cast<char>(c.ch < 0x20 ? ' ' : c.ch);
                } else {
                    // Codes from 0x80 to 0xff take two bytes: 0xe9 becomes c3 a9. Control codes
                    // were replaced by a space above, so that every cell still fills one column.
                    text += static_cast<char>(0xc0 | (c.ch >> 6));
                    text += static_cast<char>(0x80 | (c.ch & 0x3f));
                }
            }
            // A negative colour number means the default, which is colour 7 for the text and the
            // view's dark background for the cell. Bold picks the bright form even of the default.
            Rgb fg = first.fg >= 0 ? terminalColour(first.fg, first.bold) : terminalColour(7, first.bold);
            // Blinking cells stand still, on a bright background as PC
            // consoles show them.
            Rgb bg = first.bg >= 0 || first.blink ? terminalColour(first.bg >= 0 ? first.bg : 0, first.blink)
                                                  : background;
            if (first.inverse) {
                std::swap(fg, bg);
            }
            const double x = in.x + (column - 1) * cellW;
            const double w = (end - column) * cellW;
            // Cells with the default background are already covered by the fill at the start, so
            // only the others get a box. An inverse cell needs one because its background is now
            // the text colour.
            if (first.inverse || first.bg >= 0 || first.blink) {
                fillBox(cr, x, y, w, cellH, bg);
            }
            // Runs of spaces skip the text layout, the usual case for the empty right part of a
            // line. An underlined run is drawn even when blank, since its line must show.
            const bool blank = text.find_first_not_of(' ') == std::string::npos;
            if (!blank || first.underline) {
                pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
                setColour(cr, fg);
                cairo_move_to(cr, x, y);
                pango_cairo_show_layout(cr, layout.get());
                if (first.underline) {
                    fillBox(cr, x, y + cellH - 1.5, w, 1, fg);
                }
            }
            column = end;
        }
    }
}

// Draws just the bars; the contents follow as children in paintObject. Only the first child counts
// as the contents, and its laid-out size is the full range of the bars. Each bar shortens the
// view, and the same subtraction is made for the clip in paintObject, so the two must change
// together.
void paintScrollgroup(cairo_t *cr, Object *obj)
{
    const Rect in = innerOf(obj);
    const auto &children = childrenOf(obj);
    LONG contentW = 0;
    LONG contentH = 0;
    if (!children.empty() && areaData(children.front())) {
        contentW = areaData(children.front())->width;
        contentH = areaData(children.front())->height;
    }
    bool vertical = true;
    bool horizontal = true;
    scrollBarsOf(obj, vertical, horizontal);
    const double viewW = in.w - (vertical ? kScrollbarSize : 0);
    const double viewH = in.h - (horizontal ? kScrollbarSize : 0);
    LONG offX = 0;
    LONG offY = 0;
    scrollOffset(obj, offX, offY);
    if (vertical) {
        paintScrollbar(cr, in.x + viewW, in.y, kScrollbarSize, viewH, true, offY, static_cast<LONG>(viewH), contentH);
    }
    if (horizontal) {
        paintScrollbar(cr, in.x, in.y + viewH, viewW, kScrollbarSize, false, offX, static_cast<LONG>(viewW), contentW);
    }
}

// The shown children to draw: pages other than the active one are not.
bool drawsChild(Object *group, Object *child, LONG &pageIndex)
{
    if (!areaData(child) || readAttr(child, MUIA_ShowMe) != 1) {
        return false;
    }
    if (readAttr(group, MUIA_Group_PageMode) != 1 || isA(child, MUIC_Title)) {
        return true;
    }
    return pageIndex++ == low32(readAttr(group, MUIA_Group_ActivePage));
}

// Background first, then the one content that fits the class, and the frame over both. The first
// matching test decides, so the multi-line test must stay ahead of the plain string one; otherwise
// such a field would be drawn as a single line.
void paintSelf(cairo_t *cr, Object *obj)
{
    paintBackground(cr, obj);
    if (isA(obj, MUIC_Text)) {
        paintText(cr, obj);
    } else if (isMultiLineString(obj)) {
        paintTextArea(cr, obj);
    } else if (isA(obj, MUIC_String)) {
        paintString(cr, obj);
    } else if (isA(obj, MUIC_Image)) {
        paintImage(cr, obj);
    } else if (isA(obj, MUIC_Dtpic)) {
        paintPicture(cr, innerOf(obj), readText(obj, MUIA_Dtpic_Name));
    } else if (isA(obj, MUIC_Rectangle)) {
        paintRectangle(cr, obj);
    } else if (isA(obj, MUIC_Balance)) {
        paintBalance(cr, obj);
    } else if (isA(obj, MUIC_List)) {
        paintList(cr, obj);
    } else if (isA(obj, MUIC_TextEditor)) {
        paintTextEditor(cr, obj);
    } else if (isA(obj, MUIC_PowerTerm)) {
        paintTerminal(cr, obj);
    } else if (isA(obj, MUIC_Scrollbar)) {
        const Rect in = innerOf(obj);
        paintScrollbar(cr, in.x, in.y, in.w, in.h, true, low32(readAttr(obj, MUIA_Prop_First)),
                       low32(readAttr(obj, MUIA_Prop_Visible)), low32(readAttr(obj, MUIA_Prop_Entries)));
    } else if (isA(obj, MUIC_Cycle)) {
        paintCycle(cr, obj);
    } else if (isA(obj, MUIC_Radio)) {
        paintRadio(cr, obj);
    } else if (isA(obj, MUIC_Numeric)) {
        paintNumeric(cr, obj);
    } else if (isA(obj, MUIC_Pendisplay)) {
        paintPen(cr, obj);
    } else if (isA(obj, MUIC_Title)) {
        paintTabs(cr, obj);
    } else if (isA(obj, MUIC_Scrollgroup)) {
        paintScrollgroup(cr, obj);
    }
    paintFrame(cr, obj);
}

}  // namespace

void setColour(cairo_t *cr, const Rgb &c)
{
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Fills the current path with the box added to it, so no unfinished path may be pending. The
// colour stays set in the context, and callers that stroke or draw text next set their own.
void fillBox(cairo_t *cr, double x, double y, double w, double h, const Rgb &c)
{
    setColour(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

bool insideDisabled(Object *obj)
{
    return !enabled(obj);
}

// A veil of the window's colour at 0.6 over the finished object, which leaves 40 percent of the
// original contrast. The save and restore keep its clip from affecting what is painted next.
void paintDisabled(cairo_t *cr, Object *obj)
{
    const Rect b = boxOf(obj);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, colours::window.r, colours::window.g, colours::window.b, 0.6);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Paints an object and what is in it. An object without area data or with an empty box is skipped
// together with its children. The caller passes true for underDisabled when an object around this
// one is disabled and will lay its own veil over everything inside.
void paintObject(cairo_t *cr, Object *obj, bool underDisabled)
{
    const AreaData *d = areaData(obj);
    if (!d || d->width <= 0 || d->height <= 0) {
        return;
    }
    const Rect b = boxOf(obj);
    // Clips add up inside the save, so a child can never draw outside any of the boxes around it;
    // the restore further down gives the next sibling the wider clip back.
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    paintSelf(cr, obj);
    const bool disabled = readAttr(obj, MUIA_Disabled) == 1;
    if (isA(obj, MUIC_Scrollgroup)) {
        // The contents show in the view only, never over the scroll bars.
        const Rect in = innerOf(obj);
        bool vertical = true;
        bool horizontal = true;
        scrollBarsOf(obj, vertical, horizontal);
        cairo_rectangle(cr, in.x, in.y, std::max(0.0, in.w - (vertical ? kScrollbarSize : 0)),
                        std::max(0.0, in.h - (horizontal ? kScrollbarSize : 0)));
        cairo_clip(cr);
    }
    // A title is left out because paintTabs has already drawn its children. The page index starts
    // anew for each group, as drawsChild needs.
    if (isA(obj, MUIC_Group) && !isA(obj, MUIC_Title)) {
        LONG page = 0;
        for (Object *child : childrenOf(obj)) {
            if (drawsChild(obj, child, page)) {
                paintObject(cr, child, underDisabled || disabled);
            }
        }
    }
    if (isActiveObject(obj)) {
        // Where the keys go: a one-pixel outline just inside the box, over
        // the object's own frame and children.
        setColour(cr, colours::highlight);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, std::max(0.0, b.w - 1), std::max(0.0, b.h - 1));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Only the outermost disabled object is veiled, after its children and outside its own clip. A
    // second veil for a nested one would leave 0.4 times 0.4, or 16 percent, of the contrast, and
    // it would look fainter than its neighbours.
    if (disabled && !underDisabled) {
        paintDisabled(cr, obj);
    }
}

}  // namespace sim::detail
