/*
 * Parses a text with escapes in one pass into a LineBuilder for each line, then turns each builder
 * into a pango layout that the RichText owns, measures and draws. One Style object is shared by
 * the builders, so a style carries on over line feeds until an escape changes it. Text gathered so
 * far must be flushed before the style changes, as flush gives the run the style in force at that
 * moment. Images travel as shape attributes holding their spec, which the renderer installed on
 * the pango context draws when the layout is shown.
 */
#include "render/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/Fonts.h"
#include "render/Images.h"
#include "render/Paint.h"

namespace sim::detail {

namespace {

constexpr char kEsc = '\033';
constexpr const char *kObjectChar = "\xEF\xBF\xBC";  // U+FFFC, stands for an image

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasFg = false;
    bool hasBg = false;
    guint16 fg[3] {};
    guint16 bg[3] {};
};

// Reads "rrggbb" into pango's 16-bit channels. The length and digit check comes first, so stoul
// sees hex digits only and cannot throw; on false, out is left untouched.
bool parseHex(const std::string &s, guint16 out[3])
{
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const unsigned v = static_cast<unsigned>(std::stoul(s.substr(i * 2, 2), nullptr, 16));
        // Multiplying by 257 spreads 0..255 over the full 0..65535: 0x80 is 128 and gives 32896,
        // 0xff gives 65535.
        out[i] = static_cast<guint16>(v * 257);
    }
    return true;
}

// The range is in bytes of the UTF-8 text, with the end exclusive. The list takes ownership of the
// attribute, so the caller must not free it.
void addAttr(PangoAttrList *list, PangoAttribute *a, guint start, guint end)
{
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

// An empty range adds nothing, which lets flush be called freely, for instance between two escapes
// that follow each other directly.
void applyStyle(PangoAttrList *list, const Style &st, guint start, guint end)
{
    if (start >= end) {
        return;
    }
    if (st.bold) {
        addAttr(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
    }
    if (st.italic) {
        addAttr(list, pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
    }
    if (st.underline) {
        addAttr(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    }
    if (st.hasFg) {
        addAttr(list, pango_attr_foreground_new(st.fg[0], st.fg[1], st.fg[2]), start, end);
    }
    if (st.hasBg) {
        addAttr(list, pango_attr_background_new(st.bg[0], st.bg[1], st.bg[2]), start, end);
    }
}

// Pango calls this when it copies a shape attribute, as happens when underlineKey copies a
// layout's list. Each copy owns its own string, which freePath deletes, so no string is freed
// twice.
gpointer copyPath(gconstpointer p)
{
    return new std::string(*static_cast<const std::string *>(p));
}

void freePath(gpointer p)
{
    delete static_cast<std::string *>(p);
}

// Builds one line's text and attributes as the escapes say.
class LineBuilder {
public:
    // Keeps a reference to the caller's style, not a copy, so the style must outlive the builder.
    // The attribute list is not freed here: there is no destructor, and the RichText constructor
    // releases it once the layout holds its own reference.
    explicit LineBuilder(Style &style) : st(style), attrs(pango_attr_list_new()) {}

    // Closes the run from runStart to the end of the text with the present style and starts the
    // next run there.
    void flush()
    {
        applyStyle(attrs, st, static_cast<guint>(runStart), static_cast<guint>(text.size()));
        runStart = text.size();
    }
    // Reserves room for an image by adding one placeholder character under a shape attribute of
    // the image's size. If no picture loads, the built-in size is used.
    void image(const std::string &spec)
    {
        flush();
        int w = kBuiltinImageSize;
        int h = kBuiltinImageSize;
        const std::string path = specPath(spec);
        if (cairo_surface_t *s = loadPicture(path)) {
            w = cairo_image_surface_get_width(s);
            h = cairo_image_surface_get_height(s);
        }
        const std::string data = spec;
        // Pango's y grows downwards from the baseline, so a top of -h stands the image on the
        // baseline. The values are in pango units, PANGO_SCALE to a pixel.
        PangoRectangle rect {0, -h * PANGO_SCALE, w * PANGO_SCALE, h * PANGO_SCALE};
        const guint start = static_cast<guint>(text.size());
        text += kObjectChar;
        addAttr(attrs, pango_attr_shape_new_with_data(&rect, &rect, new std::string(data), copyPath, freePath), start,
                static_cast<guint>(text.size()));
        // Moves the run past the placeholder, so that the next flush lays no style over it.
        runStart = text.size();
    }

    Style &st;
    std::string text;
    size_t runStart = 0;
    PangoAttrList *attrs;
    char align = 'l';
};

}  // namespace

std::string validUtf8(const std::string &raw)
{
    const char *end = nullptr;
    // On failure, end points at the first byte that is not valid. A NUL inside the text counts as
    // invalid too, since the length is given.
    if (g_utf8_validate(raw.data(), static_cast<gssize>(raw.size()), &end)) {
        return raw;
    }
    std::string text;
    text.reserve(raw.size() + 8);
    const char *at = raw.data();
    const char *const stop = raw.data() + raw.size();
    // Appends the valid stretch, then one mark for the bad byte, and checks again from the byte
    // after it. "a", 0xFF, "b" becomes "a", U+FFFD, "b". A bad last byte leaves an empty rest,
    // which is valid and ends the loop.
    for (;;) {
        text.append(at, end);
        if (end == stop) {
            return text;
        }
        text += "\xEF\xBF\xBD";  // U+FFFD for the one bad byte
        at = end + 1;
        g_utf8_validate(at, stop - at, &end);
    }
}

void penColour(int pen, double out[3])
{
    // Detail, block, text, shine, shadow, fill, fill text, background,
    // highlight text, and a mark colour.
    static const double pens[10][3] = {
        {0.45, 0.45, 0.45}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0},    {1.0, 1.0, 1.0},    {0.38, 0.38, 0.38},
        {0.24, 0.40, 0.70}, {1.0, 1.0, 1.0}, {0.85, 0.85, 0.85}, {0.80, 0.10, 0.10}, {0.10, 0.50, 0.10},
    };
    // Pens outside 0..9 take the nearest end of the table, so the index stays in range.
    const int p = std::clamp(pen, 0, 9);
    std::copy(pens[p], pens[p] + 3, out);
}

RichText::RichText(const std::string &given, LONG muiFont, char startAlign)
{
    const std::string raw = validUtf8(given);
    Fonts &fonts = Fonts::instance();
    Style style;
    // The styles kept by ESC B, for ESC F to bring back, innermost last.
    std::vector<Style> kept;
    std::vector<LineBuilder> built;
    built.emplace_back(style);
    char align = startAlign;
    built.back().align = startAlign;
    bool literal = false;
    // Walks the text byte by byte. The line reference is taken afresh in each round because
    // emplace_back may move the builders.
    for (size_t i = 0; i < raw.size(); ++i) {
        LineBuilder &line = built.back();
        const char c = raw[i];
        if (c == '\n') {
            line.flush();
            // Alignment holds for a whole line and carries over to the next: the last ESC c, r or
            // l before the line feed decides, wherever it stands in the line.
            line.align = align;
            built.emplace_back(style);
            continue;
        }
        // Once literal is set it stays set to the end of the text, across line feeds too, and
        // further ESC bytes are kept as text.
        if (c != kEsc || literal) {
            line.text += c;
            continue;
        }
        // A lone ESC at the very end is dropped; the flush after the loop still closes the last
        // run.
        if (i + 1 >= raw.size()) {
            break;
        }
        const char e = raw[i + 1];
        if (e == 'P' || e == 'p' || e == 'I') {
            const size_t close = raw.find(']', i + 2);
            if (i + 2 >= raw.size() || raw[i + 2] != '[' || close == std::string::npos) {
                // Broken: the rest is shown as it stands.
                literal = true;
                // Only the ESC itself is dropped here; the letter after it is read again as plain
                // text in the next round.
                continue;
            }
            // With ESC at 0 in ESC P[ff0000], the bracket is at 2 and close at 9, so the argument
            // is the 6 bytes from 3. Setting i to close lets the loop go on behind the bracket.
            const std::string arg = raw.substr(i + 3, close - i - 3);
            i = close;
            if (e == 'I') {
                line.image(arg);
                continue;
            }
            guint16 rgb[3];
            // A colour that is not six hex digits is swallowed without changing the style.
            if (parseHex(arg, rgb)) {
                line.flush();
                if (e == 'P') {
                    std::copy(rgb, rgb + 3, style.fg);
                    style.hasFg = true;
                } else {
                    std::copy(rgb, rgb + 3, style.bg);
                    style.hasBg = true;
                }
            }
            continue;
        }
        ++i;
        // Must come before the switch, so that the text already read keeps the style it was read
        // under.
        line.flush();
        switch (e) {
        case 'c':
        case 'r':
        case 'l':
            align = e;
            line.align = e;
            break;
        case 'b':
            style.bold = true;
            break;
        case 'i':
            style.italic = true;
            break;
        case 'u':
            style.underline = true;
            break;
        case 'n':
            // Resets the colours as well as bold, italic and underline, but leaves the styles kept
            // by ESC B.
            style = Style {};
            break;
        case 'B':
            kept.push_back(style);
            break;
        case 'F':
            // Without a kept style there is nothing to bring back.
            if (!kept.empty()) {
                style = kept.back();
                kept.pop_back();
            }
            break;
        case '-':
            literal = true;
            break;
        default:
            if (e >= '0' && e <= '9') {
                double rgb[3];
                penColour(e - '0', rgb);
                for (int k = 0; k < 3; ++k) {
                    style.fg[k] = static_cast<guint16>(rgb[k] * 65535);
                }
                style.hasFg = true;
            }
            break;
        }
    }
    built.back().flush();
    built.back().align = align;

    for (LineBuilder &b : built) {
        RichLine line;
        line.align = b.align;
        line.layout = pango_layout_new(fonts.context());
        pango_layout_set_font_description(line.layout, fonts.font(muiFont));
        pango_layout_set_text(line.layout, b.text.data(), static_cast<int>(b.text.size()));
        pango_layout_set_attributes(line.layout, b.attrs);
        // The layout took its own reference to the list, so the builder's one is given up here.
        pango_attr_list_unref(b.attrs);
        pango_layout_get_pixel_size(line.layout, &line.width, &line.height);
        // An empty or low line still takes the font's line height.
        line.height = std::max(line.height, fonts.lineHeight(muiFont));
        maxWidth = std::max(maxWidth, line.width);
        totalHeight += line.height;
        rows.push_back(line);
    }
}

void RichText::ellipsize(int width, bool keepEnd)
{
    for (RichLine &line : rows) {
        if (line.width <= width) {
            continue;
        }
        // Pango reads a negative width as no limit, which would switch the ellipsis off, so the
        // width is held at 0 or more.
        pango_layout_set_width(line.layout, std::max(0, width) * PANGO_SCALE);
        pango_layout_set_ellipsize(line.layout, keepEnd ? PANGO_ELLIPSIZE_START : PANGO_ELLIPSIZE_END);
        pango_layout_get_pixel_size(line.layout, &line.width, &line.height);
        line.align = keepEnd ? 'r' : 'l';
    }
    // The shortened lines may have included the widest one, so the maximum is taken anew.
    maxWidth = 0;
    for (const RichLine &line : rows) {
        maxWidth = std::max(maxWidth, line.width);
    }
}

bool RichText::looksLikePath() const
{
    if (rows.size() != 1 || !rows.front().layout) {
        return false;
    }
    const char *text = pango_layout_get_text(rows.front().layout);
    const std::string plain = text ? text : "";
    if (plain.empty()) {
        return false;
    }
    if (plain.front() == '/') {
        return true;
    }
    const std::size_t colon = plain.find(':');
    // A volume name starts with a letter and has no blank, tab or slash before the colon; npos
    // passes as greater than colon. "Work:dir" passes, while "Name: x" fails on the blank after
    // the colon.
    if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(plain.front())) &&
        plain.find_first_of(" \t/") > colon &&
        (colon + 1 == plain.size() || plain[colon + 1] != ' ')) {
        return true;
    }
    return plain.find('/') != std::string::npos && plain.find(' ') == std::string::npos;
}

// Searches the layout's text, which no longer holds the parsed escapes, and stops at the first
// match in any line.
void RichText::underlineKey(char key)
{
    const int wanted = std::tolower(static_cast<unsigned char>(key));
    for (RichLine &line : rows) {
        const char *text = pango_layout_get_text(line.layout);
        for (const char *p = text; p && *p; ++p) {
            if (std::tolower(static_cast<unsigned char>(*p)) != wanted) {
                continue;
            }
            PangoAttrList *attrs = pango_layout_get_attributes(line.layout);
            // Works on a copy of the attributes and hands that to the layout, so that pango lays
            // the line out with the added underline.
            PangoAttrList *marked = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
            PangoAttribute *underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            underline->start_index = static_cast<guint>(p - text);
            underline->end_index = underline->start_index + 1;
            pango_attr_list_insert(marked, underline);
            pango_layout_set_attributes(line.layout, marked);
            pango_attr_list_unref(marked);
            return;
        }
    }
}

RichText::~RichText()
{
    for (RichLine &line : rows) {
        g_object_unref(line.layout);
    }
}

void RichText::draw(cairo_t *cr, double x, double y, double w, double h, const double pen[3]) const
{
    // A block higher than the box starts at its top edge instead of above it. With y 10, h 40 and
    // a block of 30, the first line starts at 15.
    double top = y + std::max(0.0, (h - totalHeight) / 2);
    for (const RichLine &line : rows) {
        double left = x;
        if (line.align == 'c') {
            left = x + (w - line.width) / 2;
        } else if (line.align == 'r') {
            left = x + w - line.width;
        }
        cairo_set_source_rgb(cr, pen[0], pen[1], pen[2]);
        cairo_move_to(cr, std::floor(left), std::floor(top));
        pango_cairo_show_layout(cr, line.layout);
        top += line.height;
    }
}

namespace {

// Pango calls this with the current point at the image's left end on the baseline. Calls that only
// want a path draw nothing.
void renderShape(cairo_t *cr, PangoAttrShape *attr, gboolean doPath, gpointer)
{
    if (doPath || !attr->data) {
        return;
    }
    double x = 0;
    double y = 0;
    cairo_get_current_point(cr, &x, &y);
    const auto *spec = static_cast<const std::string *>(attr->data);
    const std::string path = specPath(*spec);
    cairo_surface_t *s = loadPicture(path);
    // logical_rect.y is the negative height set by LineBuilder::image: with the baseline at 100
    // and a 16 pixel image, the top is 84.
    const double top = y + static_cast<double>(attr->logical_rect.y) / PANGO_SCALE;
    cairo_save(cr);
    if (s) {
        cairo_set_source_surface(cr, s, x, top);
        // A spec without a path is read as the number of a built-in glyph. One whose path does not
        // load draws nothing, though its room stays reserved.
        cairo_paint(cr);
    } else if (path.empty()) {
        paintBuiltinGlyph(cr, x, top, kBuiltinImageSize, std::atoi(spec->c_str()));
    }
    cairo_restore(cr);
}

}  // namespace

void installShapeRenderer(PangoContext *ctx)
{
    pango_cairo_context_set_shape_renderer(ctx, renderShape, nullptr, nullptr);
}

}  // namespace sim::detail
