// Floattext.mui: a read-only list whose entries are the lines of one text,
// its words wrapped to the width the gadget was laid out at.

#include <string>
#include <utility>
#include <vector>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

struct FloattextData {
    std::string text;
    std::vector<std::string> lines;  // the entries: the text's lines, wrapped
    LONG wrapWidth = 0;              // 0: not laid out yet
    TextMeasure measure;
};

struct IClass *floattextClass()
{
    static struct IClass *cl = findClass(MUIC_Floattext);
    return cl;
}

// Where a row may break: the blanks outside escape sequences, up to the
// end of the line or an "ESC -" (after which the line stands as it is and
// breaks at every blank). Each blank's offset, and whether that
// "ESC -" came before it.
struct Break {
    size_t at;
    bool literal;
};

std::vector<Break> breaksOf(const std::string &line)
{
    std::vector<Break> breaks;
    bool literal = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            breaks.push_back({i, literal});
        } else if (c == '\033' && !literal && i + 1 < line.size()) {
            const char kind = line[++i];
            if (kind == '-') {
                literal = true;
            } else if ((kind == 'P' || kind == 'p' || kind == 'I') && i + 1 < line.size() && line[i + 1] == '[') {
                const size_t close = line.find(']', i);
                i = close == std::string::npos ? line.size() : close;
            }
        }
    }
    return breaks;
}

// The line's rows: as many words as fit the width on each; a word wider
// than the width stands alone. A row after an "ESC -" starts with one, so
// that the rest is shown as it stands there too.
void wrapLine(const std::string &line, LONG width, const TextMeasure &measure, std::vector<std::string> &rows)
{
    const std::vector<Break> breaks = breaksOf(line);
    size_t start = 0;
    bool literal = false;
    size_t next = 0;  // the first break after start
    for (;;) {
        const std::string prefix = literal ? "\033-" : "";
        auto fits = [&](size_t end) { return measure(prefix + line.substr(start, end - start)) <= width; };
        if (fits(line.size())) {
            break;
        }
        size_t chosen = breaks.size();
        for (size_t k = next; k < breaks.size(); ++k) {
            if (breaks[k].at == start) {
                next = k + 1;  // a blank at the row's start
            } else if (chosen == breaks.size() || fits(breaks[k].at)) {
                chosen = k;
            } else {
                break;
            }
        }
        if (chosen == breaks.size()) {
            break;
        }
        rows.push_back(prefix + line.substr(start, breaks[chosen].at - start));
        start = breaks[chosen].at + 1;
        literal = breaks[chosen].literal;
        next = chosen + 1;
    }
    rows.push_back((literal ? "\033-" : "") + line.substr(start));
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
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Floattext_Text) {
                fill(obj, reinterpret_cast<const char *>(value));
            }
        });
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        if (attr == MUIA_Floattext_Text) {
            fill(obj, reinterpret_cast<const char *>(newValue));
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
                const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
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
