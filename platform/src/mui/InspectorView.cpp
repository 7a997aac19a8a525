// The plain-text view of a window: what a person reads on it, for golden
// tests and the scripts' `show`.
//
//   Window title
//     a text                     Text, labels, buttons (plain text)
//     [contents]                 a string
//     [first row]                a multi-line string: each of its rows
//     [second row]
//     <entry>                    a cycle's active entry
//     (*) one  ( ) two           a radio
//     [x] / [ ]                  a check mark
//     = 42                       a numeric or slider value
//     Frame title                a group's frame title; its children below
//       ...
//     > a | b                    a list's rows, columns joined by " | ";
//     * c | d                    ">" the active row, "*" a marked one
//     $ echo hi                  a terminal's rows in view, down to the
//     hi                         last that holds text
//
// Only visible objects appear (so only the active page of a page group);
// an object's own disabled state adds " (disabled)". An object without text
// adds no line and no indentation level.

#include <standin/inspector.h>

#include <sstream>

#include <libraries/mui_terminal.h>

#include "dos/HostNames.h"
#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"
#include "render/TextArea.h"

namespace sim {

using namespace detail;

namespace {

std::string entryOf(Object *obj, ULONG entriesAttr, LONG index)
{
    const auto *entries = reinterpret_cast<const char *const *>(readAttr(obj, entriesAttr));
    if (!entries || index < 0) {
        return "";
    }
    for (LONG i = 0; entries[i]; ++i) {
        if (i == index) {
            return entries[i];
        }
    }
    return "";
}

class View {
public:
    explicit View(const Inspector &inspector) : in(inspector) {}

    std::string of(Object *window)
    {
        out << Inspector::plainText(readText(window, MUIA_Window_Title)) << "\n";
        if (readAttr(window, MUIA_Window_Open) == 1) {
            for (Object *child : childrenOf(window)) {
                walk(child, 1);
            }
        }
        return out.str();
    }

private:
    void line(int depth, const std::string &text, Object *obj)
    {
        out << std::string(depth * 2, ' ') << text;
        if (areaData(obj) && readAttr(obj, MUIA_Disabled) == 1) {
            out << " (disabled)";
        }
        out << "\n";
    }

    void walk(Object *obj, int depth)
    {
        if (isDisposed(obj) || !visible(obj)) {
            return;
        }
        if (isA(obj, MUIC_List)) {
            rows(obj, depth);
            return;
        }
        if (isA(obj, MUIC_PowerTerm)) {
            terminalRows(obj, depth);
            return;
        }
        if (isMultiLineString(obj)) {
            textRows(obj, depth);
            return;
        }
        const std::string text = lineOf(obj);
        if (!text.empty()) {
            line(depth, text, obj);
            ++depth;
        }
        for (Object *child : childrenOf(obj)) {
            walk(child, depth);
        }
    }

    std::string lineOf(Object *obj) const
    {
        if (isA(obj, MUIC_String)) {
            return "[" + readText(obj, MUIA_String_Contents) + "]";
        }
        if (isA(obj, MUIC_Text)) {
            return Inspector::plainText(in.text(obj));
        }
        if (isA(obj, MUIC_Cycle)) {
            return "<" + Inspector::plainText(entryOf(obj, MUIA_Cycle_Entries, low32(readAttr(obj, MUIA_Cycle_Active)))) +
                   ">";
        }
        if (isA(obj, MUIC_Radio)) {
            std::string text;
            const auto *entries = reinterpret_cast<const char *const *>(readAttr(obj, MUIA_Radio_Entries));
            const LONG active = low32(readAttr(obj, MUIA_Radio_Active));
            for (LONG i = 0; entries && entries[i]; ++i) {
                text += (i ? "  " : "") + std::string(i == active ? "(*) " : "( ) ") +
                        Inspector::plainText(entries[i]);
            }
            return text;
        }
        if (isA(obj, MUIC_Numeric)) {
            return "= " + std::to_string(low32(readAttr(obj, MUIA_Numeric_Value)));
        }
        if (isA(obj, MUIC_Image) && low32(readAttr(obj, MUIA_InputMode)) == MUIV_InputMode_Toggle) {
            return readAttr(obj, MUIA_Selected) == 1 ? "[x]" : "[ ]";
        }
        if (isA(obj, MUIC_Group)) {
            return Inspector::plainText(readText(obj, MUIA_FrameTitle));
        }
        return Inspector::plainText(readText(obj, SIMA_Label));
    }

    void rows(Object *list, int depth)
    {
        const LONG active = low32(readAttr(list, MUIA_List_Active));
        const std::vector<LONG> marks = in.marks(list);
        const auto all = in.rows(list);
        for (size_t i = 0; i < all.size(); ++i) {
            std::string text;
            if (static_cast<LONG>(i) == active) {
                text = "> ";
            } else if (std::find(marks.begin(), marks.end(), static_cast<LONG>(i)) != marks.end()) {
                text = "* ";
            }
            for (size_t c = 0; c < all[i].size(); ++c) {
                text += (c ? " | " : "") + Inspector::plainText(all[i][c]);
            }
            line(depth, text, list);
        }
    }

    // Every row of the text, not only those in view: what the field holds.
    void textRows(Object *string, int depth)
    {
        const std::string text = readText(string, MUIA_String_Contents);
        for (size_t start = 0;;) {
            const size_t nl = text.find('\n', start);
            line(depth, "[" + text.substr(start, nl == std::string::npos ? std::string::npos : nl - start) + "]", string);
            if (nl == std::string::npos) {
                break;
            }
            start = nl + 1;
        }
    }

    // The rows a person reads on the gadget (Latin-1, one byte a cell), in
    // the view's UTF-8.
    void terminalRows(Object *terminal, int depth)
    {
        const TerminalView view = in.terminal(terminal);
        std::vector<std::string> shown;
        for (LONG r = 1; r <= low32(readAttr(terminal, MUIA_Terminal_Rows)); ++r) {
            shown.push_back(view.viewRowText(r));
        }
        while (!shown.empty() && shown.back().empty()) {
            shown.pop_back();
        }
        for (const std::string &row : shown) {
            const std::string utf8 = standin::dos::utf8FormOf(row);
            line(depth, utf8.empty() ? row : utf8, terminal);
        }
    }

    const Inspector &in;
    std::ostringstream out;
};

}  // namespace

std::string Inspector::view(Object *window) const
{
    if (!window || isDisposed(window) || !isA(window, MUIC_Window)) {
        return "";
    }
    return View(*this).of(window);
}

}  // namespace sim
