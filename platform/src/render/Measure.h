#pragma once

// What the layout needs to know about texts and pictures: their sizes in
// the toolkit's fonts. Answered by the render module, which is loaded the
// first time a size is asked for (RenderModule.h).

#include <string>
#include <vector>

#include <exec/types.h>

namespace sim::detail {

struct TextSize {
    int width = 0;
    int height = 0;
};

// One line of the font: the height of its ascent and descent.
int fontLineHeight(LONG muiFont);
// The logical width of a plain text in the font.
int fontTextWidth(LONG muiFont, const std::string &text);
// The size of a text with the toolkit's escapes (RichText.h) in the font,
// starting with the alignment given.
TextSize richTextSize(const std::string &raw, LONG muiFont, char align = 'l');
// A text with the toolkit's escapes as one of the desktop's own labels
// shows it: each line's text without the escapes, its style as pango's
// attribute text (pango_attr_list_from_string: pens, colours, bold, italic,
// underline) and its alignment ('l', 'c' or 'r'), the text starting with
// the alignment given.
struct StyledLine {
    std::string text;
    std::string attributes;
    char align = 'l';
};
std::vector<StyledLine> styledLines(const std::string &raw, char align = 'l');
// The size of a picture file (a host or platform path); false when it
// cannot be read.
bool pictureSize(const std::string &path, LONG &width, LONG &height);
// Prepares the first layout while the calling task waits for programs'
// output instead of after: its next wait starts loading the render module
// and reading the font files on a thread of its own (the task goes on
// meanwhile), its first wait after that load has ended makes the fonts, on
// the task itself (they read the locale that the desktop's start sets
// there), and the wait after that measures the texts of the application's
// first window.
void prepareFirstLayoutWhileWaiting();
// Starts loading the render module, reading the font files and making the
// fonts on a thread of its own, at once: the program's start calls it once
// the desktop's start (which sets the locale that the fonts read) is
// behind it, so that the first layout finds them ready.
void startRenderModulePreload();
// Waits for the render module's load that prepareFirstLayoutWhileWaiting
// or startRenderModulePreload started, if any, to end (before the desktop's start sets the locale,
// which the module's libraries may read as they load, and before a fork).
void finishRenderModulePreload();

}  // namespace sim::detail
