// Floattext.mui: a read-only list whose entries are the lines of one text,
// its words wrapped to the width the gadget was laid out at.

#include <string>
#include <utility>
#include <vector>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

constexpr LONG kDefaultTabSize = 8;

struct FloattextData {
    std::string text;
    LONG tabSize = kDefaultTabSize;  // columns between tab stops
    std::vector<std::string> lines;  // the entries: the text's lines, wrapped
    LONG wrapWidth = 0;              // 0: not laid out yet
    TextMeasure measure;
};

struct IClass *floattextClass()
{
    static struct IClass *cl = findClass(MUIC_Floattext);
    return cl;
}

// The length of the escape sequence at `at` (an ESC): two bytes, or up to
// the "]" of a colour or image sequence (to the line's end when it has none).
size_t escapeLength(const std::string &line, size_t at)
{
    if (at + 1 >= line.size()) {
        return line.size() - at;
    }
    const char kind = line[at + 1];
    if ((kind == 'P' || kind == 'p' || kind == 'I') && at + 2 < line.size() && line[at + 2] == '[') {
        const size_t close = line.find(']', at + 2);
        return close == std::string::npos ? line.size() - at : close + 1 - at;
    }
    return 2;
}

// The line with each tab replaced by the blanks up to the next tab stop,
// every `tabSize` columns; escape sequences take no column, nor do the
// continuation bytes of a UTF-8 character.
std::string expandTabs(const std::string &line, LONG tabSize)
{
    if (line.find('\t') == std::string::npos) {
        return line;
    }
    const LONG size = tabSize > 0 ? tabSize : kDefaultTabSize;
    std::string out;
    out.reserve(line.size() + 16);
    LONG column = 0;
    bool literal = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\t') {
            const LONG blanks = size - column % size;
            out.append(static_cast<size_t>(blanks), ' ');
            column += blanks;
            continue;
        }
        if (c == '\033' && !literal && i + 1 < line.size()) {
            literal = line[i + 1] == '-';
            const size_t length = escapeLength(line, i);
            out.append(line, i, length);
            i += length - 1;
            continue;
        }
        out += static_cast<char>(c);
        if ((c & 0xc0) != 0x80) {
            ++column;
        }
    }
    return out;
}

// The style in force at a point of a line, as the escapes that set it again
// at the start of a row the line wraps onto: the alignment, then for each
// style kept by ESC B (outermost first) what set it, closed by ESC B, and
// what the escapes since the last ESC B changed. A colour escape replaces
// the one before it, so the prefix stays short however many the line holds.
class StyleCarry {
public:
    void escape(const std::string &seq)
    {
        const char kind = seq.size() > 1 ? seq[1] : '\0';
        Level &level = levels.back();
        switch (kind) {
        case 'c':
        case 'l':
        case 'r':
            align = seq;
            break;
        case 'B':
            levels.emplace_back();
            break;
        case 'F':
            // As the text engine: nothing kept, nothing brought back.
            if (levels.size() > 1) {
                levels.pop_back();
            }
            break;
        case 'n':
            level = Level {};
            level.plain = levels.size() > 1;
            break;
        case 'b':
        case 'i':
        case 'u':
            level.flags += seq;
            break;
        case 'P':
        case 'p':
            // A colour the text engine cannot read changes nothing there.
            if (seq.size() == 10 && seq.find_first_not_of("0123456789abcdefABCDEF", 3) == 9) {
                (kind == 'P' ? level.pen : level.background) = seq;
            }
            break;
        default:
            if (kind >= '0' && kind <= '9') {
                level.pen = seq;
            }
            break;
        }
    }

    std::string prefix() const
    {
        std::string out = align;
        for (size_t k = 0; k < levels.size(); ++k) {
            const Level &level = levels[k];
            out += (k > 0 ? "\033B" : "") + std::string(level.plain ? "\033n" : "") + level.flags + level.pen +
                   level.background;
        }
        return out;
    }

private:
    struct Level {
        bool plain = false;  // ESC n at this level: the kept style does not show through
        std::string flags;   // ESC b, i, u as they came
        std::string pen;     // the last text colour or pen
        std::string background;
    };
    std::string align;
    std::vector<Level> levels {1};
};

// Where a row may break: the offsets of the blanks outside escape
// sequences (after an "ESC -" the line stands as it is and breaks at every
// blank).
std::vector<size_t> breaksOf(const std::string &line)
{
    std::vector<size_t> breaks;
    bool literal = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            breaks.push_back(i);
        } else if (c == '\033' && !literal && i + 1 < line.size()) {
            literal = line[i + 1] == '-';
            i += escapeLength(line, i) - 1;
        }
    }
    return breaks;
}

// Follows the escapes of a line from its start up to an offset: the style
// carried onto the row that starts there.
class LineStyle {
public:
    explicit LineStyle(const std::string &text) : line(text) {}

    // The prefix of a row starting at `to` (later than the last one asked).
    std::string prefixAt(size_t to)
    {
        for (; pos < to && pos < line.size() && !literal; ++pos) {
            if (line[pos] != '\033' || pos + 1 >= line.size()) {
                continue;
            }
            if (line[pos + 1] == '-') {
                literal = true;
                break;
            }
            const size_t length = escapeLength(line, pos);
            carry.escape(line.substr(pos, length));
            pos += length - 1;
        }
        // After an "ESC -" the rest stands as it is there too.
        return carry.prefix() + (literal ? "\033-" : "");
    }

private:
    const std::string &line;
    size_t pos = 0;
    bool literal = false;
    StyleCarry carry;
};

// The line's rows: as many words as fit the width on each; a word wider
// than the width stands alone. A row the line wraps onto starts with the
// escapes of the style in force where it starts (and an "ESC -" after one),
// so that it looks as it would have on one long row.
void wrapLine(const std::string &line, LONG width, const TextMeasure &measure, std::vector<std::string> &rows)
{
    const std::vector<size_t> breaks = breaksOf(line);
    LineStyle style(line);
    size_t start = 0;
    std::string prefix;
    size_t next = 0;  // the first break after start
    for (;;) {
        auto fits = [&](size_t end) { return measure(prefix + line.substr(start, end - start)) <= width; };
        if (fits(line.size())) {
            break;
        }
        size_t chosen = breaks.size();
        for (size_t k = next; k < breaks.size(); ++k) {
            if (breaks[k] == start) {
                next = k + 1;  // a blank at the row's start
            } else if (chosen == breaks.size() || fits(breaks[k])) {
                chosen = k;
            } else {
                break;
            }
        }
        if (chosen == breaks.size()) {
            break;
        }
        rows.push_back(prefix + line.substr(start, breaks[chosen] - start));
        start = breaks[chosen] + 1;
        prefix = style.prefixAt(start);
        next = chosen + 1;
    }
    rows.push_back(prefix + line.substr(start));
}

class FloattextClass : public DataClass<FloattextData> {
public:
    FloattextClass()
        : DataClass(MUIC_Floattext, MUIC_List,
                    {
                        {MUIA_Floattext_Text, Kind::TextCopy, ISG},
                        {MUIA_Floattext_TabSize, Kind::Int, ISG},
                        {MUIA_Floattext_Justify, Kind::Bool, ISG},
                        {MUIA_Floattext_SkipChars, Kind::TextKept, ISG},
                    })
    {
    }

    // The list part is complete by now: the text's lines become entries
    // without notification, as every creation tag.
    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        const char *text = nullptr;
        bool given = false;
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Floattext_Text) {
                text = reinterpret_cast<const char *>(value);
                given = true;
            } else if (tag == MUIA_Floattext_TabSize) {
                data(obj).tabSize = low32(value);
            }
        });
        if (given) {
            fill(obj, text);
        }
        return true;
    }

    // Every set lays the text out anew, an equal text too: the entries may
    // have gone meanwhile (a List Clear leaves the text attribute as it
    // was), and a set must show the text it gives.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool initial) override
    {
        if (attr == MUIA_Floattext_Text && !initial) {
            fill(obj, reinterpret_cast<const char *>(value));
        }
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        if (attr == MUIA_Floattext_TabSize) {
            data(obj).tabSize = low32(newValue);
            refill(obj);
        }
    }

    bool method(struct IClass *, Object *, Msg msg, IPTR &result) override
    {
        if (msg->MethodID == MUIM_Floattext_Method21) {
            result = 0;
            return true;
        }
        return false;
    }

private:
    static void fill(Object *obj, const char *text)
    {
        data(obj).text = text ? text : "";
        refill(obj);
    }

public:
    // The entries anew from the text, wrapped to the last width laid out.
    static void refill(Object *obj)
    {
        DoMethod(obj, MUIM_List_Clear);
        FloattextData &d = data(obj);
        d.lines.clear();
        const std::string &all = d.text;
        if (!all.empty()) {
            size_t start = 0;
            for (;;) {
                const size_t end = all.find('\n', start);
                const std::string line =
                    expandTabs(all.substr(start, end == std::string::npos ? std::string::npos : end - start), d.tabSize);
                if (d.wrapWidth > 0 && d.measure) {
                    wrapLine(line, d.wrapWidth, d.measure, d.lines);
                } else {
                    d.lines.push_back(line);
                }
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        }
        // The lines are kept here; the list holds pointers to them.
        for (const std::string &line : d.lines) {
            DoMethod(obj, MUIM_List_InsertSingle, line.c_str(), MUIV_List_Insert_Bottom);
        }
    }

    static FloattextData &data(Object *obj) { return *static_cast<FloattextData *>(INST_DATA(floattextClass(), obj)); }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeFloattextClass()
{
    return std::make_unique<FloattextClass>();
}

void wrapFloattext(Object *obj, LONG width, TextMeasure measure)
{
    if (!obj || isDisposed(obj) || !isA(obj, floattextClass())) {
        return;
    }
    FloattextData &d = FloattextClass::data(obj);
    if (width == d.wrapWidth || width <= 0) {
        return;
    }
    d.wrapWidth = width;
    d.measure = std::move(measure);
    FloattextClass::refill(obj);
}

}  // namespace sim::detail
