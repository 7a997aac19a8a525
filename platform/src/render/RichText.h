#pragma once

// Texts with the toolkit's escapes, turned into pango layouts: alignment
// (ESC c, r, l), style (ESC b, i, u, n), pens (ESC 0..9), text and
// background colours (ESC P[rrggbb], ESC p[rrggbb]), ESC B (keep the style in
// force) and ESC F (bring the kept one back), ESC - (the rest as it stands)
// and images (ESC I[spec]). Any other ESC and its one character are
// skipped; a broken escape shows the rest as plain text.

#include <memory>
#include <string>
#include <vector>

#include <exec/types.h>
#include <pango/pangocairo.h>

namespace sim::detail {

struct RichLine {
    char align = 'l';  // 'l', 'c' or 'r'
    PangoLayout *layout = nullptr;
    int width = 0;
    int height = 0;
};

class RichText {
public:
    // `align` is the alignment the text starts with ('l', 'c' or 'r').
    RichText(const std::string &raw, LONG muiFont, char align = 'l');
    ~RichText();
    RichText(const RichText &) = delete;
    RichText &operator=(const RichText &) = delete;

    const std::vector<RichLine> &lines() const { return rows; }
    int width() const { return maxWidth; }
    int height() const { return totalHeight; }

    // Underlines the first character equal to `key` (case ignored): the
    // key of a button or label. Does nothing without one.
    void underlineKey(char key);

    // Ends each line wider than `width` pixels with an ellipsis where it
    // reaches that width, and starts it at the left, so that its beginning
    // reads (a text given less room than it needs). With `keepEnd` the
    // ellipsis stands first and the line's end reads (a path).
    void ellipsize(int width, bool keepEnd = false);

    // Whether the text is one line that reads as a path: it starts with
    // "/" or a volume ("Work:", "Work:dir"), or holds a "/" and no blank.
    bool looksLikePath() const;

    // Draws the lines top-down inside the box, each aligned in it, the
    // whole block centred vertically. `pen` is the default text colour.
    void draw(cairo_t *cr, double x, double y, double w, double h, const double pen[3]) const;

private:
    std::vector<RichLine> rows;
    int maxWidth = 0;
    int totalHeight = 0;
};

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD,
// the mark pango itself draws for such a byte: pango is handed valid text
// only (it warns on the standard error for any other), and what is drawn
// stays as it was.
std::string validUtf8(const std::string &text);

// The colour of a pen (ESC 0..9) as red, green, blue in 0..1.
void penColour(int pen, double out[3]);

// Registers the renderer of inline images on the shared pango context.
void installShapeRenderer(PangoContext *ctx);

}  // namespace sim::detail
