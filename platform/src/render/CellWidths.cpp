#include "render/CellWidths.h"

#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/RichText.h"

namespace sim::detail {

namespace {

constexpr char kCellEsc = '\033';
constexpr std::size_t kRememberedTexts = 8192;
constexpr long kNeedsLayout = -1;

// What one font tells about widths of ASCII texts.
struct FontWidths {
    bool uniform = false;   // every printable ASCII character, in every style, one advance
    bool tabsByCell = false;  // a tab goes on to the next multiple of eight characters
    std::vector<int> byCount;  // the width of n characters, as far as asked for
    std::unordered_map<std::string, int> texts;
};

int laidOutWidth(const std::string &raw, LONG font)
{
    return RichText(raw, font).width();
}

int widthOfCount(FontWidths &f, long n, LONG font)
{
    const auto count = static_cast<std::size_t>(n);
    if (count >= f.byCount.size()) {
        f.byCount.resize(count + 1, -1);
    }
    if (f.byCount[count] < 0) {
        f.byCount[count] = laidOutWidth(std::string(count, 'M'), font);
    }
    return f.byCount[count];
}

FontWidths &widthsOf(LONG font)
{
    static auto *fonts = new std::map<LONG, FontWidths>;
    const auto found = fonts->find(font);
    if (found != fonts->end()) {
        return found->second;
    }
    FontWidths &f = (*fonts)[font];
    const std::string eight(8, 'M');
    const int width = laidOutWidth(eight, font);
    bool uniform = width > 0;
    for (char c = ' '; uniform && c < 0x7f; ++c) {
        uniform = laidOutWidth(std::string(8, c), font) == width;
    }
    for (const char *style : {"\033b", "\033i", "\033b\033i"}) {
        uniform = uniform && laidOutWidth(style + eight, font) == width;
    }
    f.uniform = uniform;
    if (uniform) {
        f.tabsByCell = laidOutWidth("M\tM", font) == widthOfCount(f, 9, font) &&
                       laidOutWidth("MMMMMMMM\tM", font) == widthOfCount(f, 17, font) &&
                       laidOutWidth("MMMMMMM\tM", font) == widthOfCount(f, 9, font);
    }
    return f;
}

// The characters a one-line ASCII text shows, its escapes skipped as
// RichText reads them; kNeedsLayout for anything else (another line, an
// image, a broken escape, a byte outside printable ASCII, a tab where tabs
// do not go by characters).
long shownCharacters(std::string_view raw, bool tabsByCell)
{
    long shown = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c == kCellEsc) {
            if (i + 1 >= raw.size()) {
                break;
            }
            const char e = raw[i + 1];
            if (e == 'I' || e == '-') {
                return kNeedsLayout;
            }
            if (e == 'P' || e == 'p') {
                const std::size_t close = raw.find(']', i + 2);
                if (i + 2 >= raw.size() || raw[i + 2] != '[' || close == std::string_view::npos) {
                    return kNeedsLayout;
                }
                i = close;
                continue;
            }
            ++i;
            continue;
        }
        if (c == '\t' && tabsByCell) {
            shown = (shown / 8 + 1) * 8;
            continue;
        }
        if (c < 0x20 || c >= 0x7f) {
            return kNeedsLayout;
        }
        ++shown;
    }
    return shown;
}

}  // namespace

int cellWidth(const std::string &raw, LONG muiFont)
{
    FontWidths &f = widthsOf(muiFont);
    if (f.uniform) {
        const long shown = shownCharacters(raw, f.tabsByCell);
        if (shown != kNeedsLayout) {
            return widthOfCount(f, shown, muiFont);
        }
    }
    const auto found = f.texts.find(raw);
    if (found != f.texts.end()) {
        return found->second;
    }
    if (f.texts.size() >= kRememberedTexts) {
        f.texts.clear();
    }
    const int width = laidOutWidth(raw, muiFont);
    f.texts.emplace(raw, width);
    return width;
}

}  // namespace sim::detail
