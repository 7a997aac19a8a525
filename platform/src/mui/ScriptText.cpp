// The line form of scripts: one step a line, words separated by blanks,
// "double quoted" words may hold blanks (\" and \\ inside). Blank lines and
// lines starting with # are skipped. The commands are listed in the README
// ("Scripts"). Objects are named by their label (plain text, without key
// underscores), by "@ABCD" (a four-character user data) or by "#1005" (a
// numeric user data).

#include <standin/script.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include <dos/dos.h>
#include <libraries/mui.h>
#include <libraries/mui_terminal.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "mui/LabelMatcher.h"
#include "mui/Toolkit.h"
#include "mui/WindowActivation.h"
#include "render/ScreenBoxes.h"

namespace sim {

namespace {

using detail::childrenOf;
using detail::isA;
using detail::low32;
using detail::parentOf;
using detail::readAttr;

// The limit of a wait line without a number, and of a click that waits for its page.
constexpr ULONG DefaultWaitMs = 5000;

// The quotes are remembered because they change the meaning: 12 can be a row position and #12 a
// user data, while "12" and "#12" in quotes are plain text.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; false (with the reason) for an open quote.
bool splitWords(const std::string &line, std::vector<Word> &words, std::string &why)
{
    // A quote opens a quoted word only at the start of a word; in ab"c it is an ordinary
    // character. The closing quote ends the word even without a blank after it, so "a"b gives two
    // words. An empty pair of quotes gives an empty word, whereas an unquoted word has at least
    // one character.
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it stands, whatever it is. A
                // backslash at the very end of the line is kept as text, and the line is then
                // refused because its quote is still open.
                if (c == '\\' && i < line.size()) {
                    word.text += line[i++];
                } else {
                    word.text += c;
                }
            }
            if (!closed) {
                why = "a quote is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parseNumber(const Word &word, LONG &out)
{
    if (word.quoted || word.text.empty()) {
        return false;
    }
    char *end = nullptr;
    // Base 0 lets strtol read the usual C prefixes: 31, 0x1F and 037 are the same number. The
    // whole word has to be used up, so 12a is no number. On failure out is not touched, and
    // callers keep the default they put there.
    const long value = std::strtol(word.text.c_str(), &end, 0);
    if (*end != '\0') {
        return false;
    }
    out = static_cast<LONG>(value);
    return true;
}

// How a line names an object.
struct Target {
    enum class By { Label, UserData } by = By::Label;
    std::string label;
    ULONG userData = 0;
};

bool parseTarget(const Word &word, Target &target)
{
    // The four characters are packed with the first one highest: @ABCD gives 0x41424344. The cast
    // to unsigned char keeps a character above 127 from being sign-extended over the bytes already
    // packed.
    if (!word.quoted && word.text.size() == 5 && word.text[0] == '@') {
        target.by = Target::By::UserData;
        target.userData = 0;
        for (size_t i = 1; i < 5; ++i) {
            target.userData = (target.userData << 8) | static_cast<unsigned char>(word.text[i]);
        }
        return true;
    }
    if (!word.quoted && word.text.size() > 1 && word.text[0] == '#') {
        LONG number = 0;
        if (!parseNumber(Word{word.text.substr(1), false}, number)) {
            return false;
        }
        target.by = Target::By::UserData;
        target.userData = static_cast<ULONG>(number);
        return true;
    }
    // An unquoted word that starts like a user data but did not parse as one is refused here, so a
    // slip such as @ABC shows up when the script is read instead of being searched for as a label.
    // A label that really starts with @ or # has to be quoted.
    if (!word.quoted && (word.text[0] == '@' || word.text[0] == '#')) {
        return false;
    }
    target.label = word.text;
    return true;
}

std::vector<Object *> openWindows(Object *app)
{
    std::vector<Object *> out;
    for (Object *win : Inspector().windows(app)) {
        if (Inspector().get(win, MUIA_Window_Open)) {
            out.push_back(win);
        }
    }
    return out;
}

// The entry a cycle gadget shows, as a person reads it.
std::string shownEntry(Object *cycle)
{
    const auto *entries = reinterpret_cast<const char *const *>(readAttr(cycle, MUIA_Cycle_Entries));
    const LONG active = low32(readAttr(cycle, MUIA_Cycle_Active));
    // Walks up to the active index instead of reading entries[active] directly, so an index past
    // the terminating null entry gives the empty string and no read beyond the array. A missing
    // array or a negative index ends in the same way.
    for (LONG i = 0; entries && active >= 0 && entries[i]; ++i) {
        if (i == active) {
            return Inspector::plainText(entries[i]);
        }
    }
    return "";
}

// The open windows in the order a name is looked for: the active one first.
std::vector<Object *> windowsToSearch(Object *app)
{
    std::vector<Object *> windows = openWindows(app);
    if (Object *active = detail::activeWindow(app)) {
        const auto at = std::find(windows.begin(), windows.end(), active);
        if (at != windows.end()) {
            // Moves the active window to the front and keeps the order of the others: with C
            // active, A B C D becomes C A B D.
            std::rotate(windows.begin(), at, at + 1);
        }
    }
    return windows;
}

// The objects of one window that carry the name, in tree order; with
// shownOnly, only those a person sees.
std::vector<Object *> named(Object *win, const Target &target, bool shownOnly)
{
    const Inspector in;
    if (target.by == Target::By::UserData) {
        auto found = in.byUserData(win, target.userData);
        if (shownOnly) {
            found.erase(std::remove_if(found.begin(), found.end(), [](Object *o) { return !detail::visible(o); }),
                        found.end());
        }
        return found;
    }
    // A cycle gadget has no label of its own: it is named by the entry it shows.
    detail::LabelMatcher matches(target.label);
    struct IClass *const cycleClass = detail::findClass(MUIC_Cycle);
    return in.find(win, [&](Object *o) {
        return (!shownOnly || detail::visible(o)) &&
               (matches(o) || (isA(o, cycleClass) && shownEntry(o) == target.label));
    });
}

std::string describe(const Target &target)
{
    if (target.by == Target::By::Label) {
        return "\"" + target.label + "\"";
    }
    std::ostringstream out;
    // In hexadecimal, whatever form the script used: #1005 is reported as user data 0x3ed.
    out << "user data 0x" << std::hex << target.userData;
    return out.str();
}

// The first object in a walk from obj on (obj itself first) that pred
// takes; with after, only objects after that one count.
Object *firstInWalk(Object *obj, const std::function<bool(Object *)> &pred, Object *&after)
{
    // A null or disposed object ends this branch of the walk together with everything below it.
    if (!obj || detail::isDisposed(obj)) {
        return nullptr;
    }
    if (after == nullptr && pred(obj)) {
        return obj;
    }
    // The reference is shared by the whole recursion. While it is set, nothing is accepted;
    // reaching that object clears it, and from then on every object visited is tried, starting
    // with this one. The caller's variable is changed by this, so it needs a fresh one for each
    // walk.
    if (after == obj) {
        after = nullptr;
        if (pred(obj)) {
            return obj;
        }
    }
    for (Object *child : childrenOf(obj)) {
        if (Object *found = firstInWalk(child, pred, after)) {
            return found;
        }
    }
    return nullptr;
}

// The object of that class that one candidate means: the object itself, one
// inside it, the one it sits in, or (for a label) the next one after it in
// its window, as a field follows its label. With shownOnly, only an object
// a person sees is taken.
Object *resolveCandidate(Object *c, const Target &target, struct IClass *wanted, bool shownOnly)
{
    const auto takes = [wanted, shownOnly](Object *o) { return isA(o, wanted) && (!shownOnly || detail::visible(o)); };
    if (takes(c)) {
        return c;
    }
    // Null from the start, so the walk accepts objects at once. It begins with the children
    // because c itself has just been refused.
    Object *none = nullptr;
    for (Object *child : childrenOf(c)) {
        if (Object *inside = firstInWalk(child, takes, none)) {
            return inside;
        }
    }
    for (Object *up = parentOf(c); up; up = parentOf(up)) {
        if (isA(up, wanted)) {
            return up;
        }
    }
    // A text "Name:" with a string gadget after it in tree order leads to that gadget. The walk
    // covers the whole window but accepts nothing before c, and it does not wrap round to the
    // start. A user data gets no such step: it has to name the object, something inside it or
    // something around it.
    if (target.by == Target::By::Label) {
        if (Object *win = detail::windowObjectOf(c)) {
            Object *after = c;
            return firstInWalk(win, takes, after);
        }
    }
    return nullptr;
}

bool takesClicks(Object *obj)
{
    // String and cycle gadgets count whatever their input mode is; other objects count only in the
    // release-verify or toggle mode.
    const LONG mode = low32(readAttr(obj, MUIA_InputMode));
    return isA(obj, MUIC_String) || isA(obj, MUIC_Cycle) || mode == MUIV_InputMode_RelVerify ||
           mode == MUIV_InputMode_Toggle;
}

// A text inside a button (a title, a counter) stands for the button.
Object *clickable(Object *obj)
{
    // The nearest object that takes clicks wins, starting with obj itself. If there is none up to
    // the root, obj comes back unchanged, which awaitsPage uses: it calls takesClicks on the
    // result to learn whether the climb found anything.
    for (Object *up = obj; up; up = parentOf(up)) {
        if (takesClicks(up)) {
            return up;
        }
    }
    return obj;
}

std::string titleOf(Object *win)
{
    return Inspector::plainText(detail::readText(win, MUIA_Window_Title));
}

// The object of that class that the target means, or without a class the
// named object itself. It is looked for among the objects a person sees,
// in the active window first, then in the other open windows: the first
// window where the name means an object answers. A name that means two
// shown objects of one kind there is refused as ambiguous. Where no shown
// object answers, the first hidden one does, for the action to say why it
// cannot take it.
Object *resolve(Object *app, const Target &target, const char *className, std::string &why)
{
    // Without a class name, wanted is null and each candidate stands for itself.
    struct IClass *const wanted = className ? detail::findClass(className) : nullptr;
    const std::vector<Object *> windows = windowsToSearch(app);
    const auto meantBy = [&](Object *c, bool shownOnly) {
        return wanted ? resolveCandidate(c, target, wanted, shownOnly) : c;
    };
    for (Object *win : windows) {
        // What each shown object means, and what a click on it reaches: a
        // text inside a button and the button are one object.
        std::vector<std::pair<Object *, Object *>> meant;  // distinct, in tree order
        for (Object *c : named(win, target, true)) {
            Object *m = meantBy(c, true);
            if (!m) {
                continue;
            }
            // The key for telling objects apart. For a button "OK" that holds a text "OK", both
            // are named, but both reach the button, so only one entry is made. With a class, a
            // label and the field it leads to become one entry in the same way.
            Object *reached = wanted ? m : clickable(m);
            if (std::none_of(meant.begin(), meant.end(), [reached](const auto &e) { return e.second == reached; })) {
                meant.emplace_back(m, reached);
            }
        }
        // Only a window in which nothing is meant passes the search on to the next one. An
        // ambiguous name ends it right here, even if a later window would give a single answer.
        if (meant.empty()) {
            continue;
        }
        struct IClass *const kind = OCLASS(meant.front().second);
        // Compares the exact class with that of the first entry. Two buttons of one class give 2
        // and are refused; a text followed by a single button gives 1, and the text, being first
        // in tree order, is taken.
        const auto alike =
            std::count_if(meant.begin(), meant.end(), [kind](const auto &e) { return OCLASS(e.second) == kind; });
        if (alike > 1) {
            why = describe(target) + " names " + std::to_string(alike) + " shown objects of one kind (" +
                  Inspector().className(meant.front().second) + ") in the window \"" + titleOf(win) + "\"";
            return nullptr;
        }
        // Gives the object that was named, not the one a click reaches; clickOrTerminal makes that
        // climb again for itself.
        return meant.front().first;
    }
    // Reached only when no open window had a shown object for the target. The first hit is
    // returned without a test for ambiguity, and any remembers whether the name was found at all,
    // which selects one of the two messages below.
    bool any = false;
    for (Object *win : windows) {
        for (Object *c : named(win, target, false)) {
            any = true;
            if (Object *m = meantBy(c, false)) {
                return m;
            }
        }
    }
    why = any ? "no " + std::string(className ? className : "object") + " for " + describe(target)
              : "no object " + describe(target) + " in an open window";
    return nullptr;
}

// The terminal in view of a shell page (or of what holds one), or null.
Object *terminalInView(Object *obj)
{
    const Inspector in;
    // An object that is itself a terminal is its own only candidate; otherwise the terminals
    // inside it are collected. The first visible one is taken, so pages that are not in view are
    // passed over.
    const auto terminals = isA(obj, MUIC_PowerTerm) ? std::vector<Object *>{obj} : in.byClass(obj, MUIC_PowerTerm);
    for (Object *terminal : terminals) {
        if (detail::visible(terminal)) {
            return terminal;
        }
    }
    return nullptr;
}

// A shell page arrives some time after its tab is shown: a click on a group
// in view that takes no clicks and holds no terminal yet waits for one.
bool awaitsPage(Object *obj)
{
    // A null object, from a name that means nothing yet, gives false: the click then does not wait
    // but is refused at once with the reason from resolve. For a group that stays without a
    // terminal, the wait lasts its full limit, and the click is tried after that.
    return obj && detail::visible(obj) && isA(obj, MUIC_Group) && !takesClicks(clickable(obj)) && !terminalInView(obj);
}

// A click on a shell page (or what holds one) is a click on its terminal
// gadget at the cursor, as a person clicks where they type: the page then
// has the keys. The terminal of the page in view is taken.
Result clickOrTerminal(Object *obj)
{
    const Inspector in;
    if (Object *terminal = terminalInView(obj)) {
        const TerminalCursor at = in.terminal(terminal).cursor();
        const LONG columns = low32(readAttr(terminal, MUIA_Terminal_Columns));
        // The column is kept between 1 and the width: a cursor at column 81 of an 80 column
        // terminal is clicked at 80. The inner max keeps the upper bound at 1 or more, since
        // std::clamp needs its bounds in order even when the width reads as 0.
        return Driver().clickTerminal(terminal, std::clamp(at.column, LONG {1}, std::max(LONG {1}, columns)), at.row);
    }
    return Driver().click(clickable(obj));
}

// A row by position (a number) or by text: a column equal to it, else a row
// holding it.
bool resolveRow(Object *list, const Word &word, LONG &index, std::string &why)
{
    // An unquoted number is taken as the position without a look at the list, so its range is not
    // checked here. To find a row by a text made of digits, the script quotes it.
    if (parseNumber(word, index)) {
        return true;
    }
    const auto rows = Inspector().rows(list);
    // Two passes let an exact column anywhere win over an earlier row that merely contains the
    // text: with rows "foobar" and "foo", the word foo gives index 1. In the second pass the
    // columns are joined by blanks, so "a b" also finds a row whose columns are a and b.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string joined;
            for (const std::string &column : rows[i]) {
                const std::string plain = Inspector::plainText(column);
                if (pass == 0 && plain == word.text) {
                    index = static_cast<LONG>(i);
                    return true;
                }
                joined += plain + " ";
            }
            if (pass == 1 && joined.find(word.text) != std::string::npos) {
                index = static_cast<LONG>(i);
                return true;
            }
        }
    }
    why = "no row \"" + word.text + "\"";
    return false;
}

bool shows(Object *app, const std::string &text)
{
    for (Object *win : openWindows(app)) {
        std::istringstream lines(Inspector().view(win));
        std::string line;
        // Compared line by line, so a text that the view breaks over two lines is not found.
        while (std::getline(lines, line)) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

Result refused(const std::string &why)
{
    return Result::refused(why);
}

using Words = std::vector<Word>;
using Maker = std::function<bool(const Words &, Script &, const std::string &label, std::string &why)>;

// An action on one resolved object of a class (nullptr: any object). While
// `waits` holds for the object, the step waits as `wait` does.
template <typename F>
bool objectAction(const Words &w, size_t count, const char *className, Script &script, const std::string &label,
                  std::string &why, F act, bool (*waits)(Object *) = nullptr)
{
    // The count includes the command word, which is why the message takes one off. It also has to
    // be at least 2, because w[1] is read as the target just below.
    if (w.size() != count) {
        why = "expects " + std::to_string(count - 1) + " argument(s)";
        return false;
    }
    Target target;
    if (!parseTarget(w[1], target)) {
        why = "not an object name: " + w[1].text;
        return false;
    }
    // Everything is captured by value, because the step runs long after the parsed words are gone.
    // The object is looked up only when the step runs: earlier steps may open the window it lives
    // in, so a wrong name shows up as a refusal during the run and not as a script error.
    const auto action = [target, className, w, act](Object *app) {
        std::string reason;
        Object *obj = resolve(app, target, className, reason);
        return obj ? act(app, obj, w) : refused(reason);
    };
    if (!waits) {
        script.act(label, action);
        return true;
    }
    // The reason is dropped here, and the action resolves the name afresh after the wait, since
    // the objects may have changed in the meantime.
    const auto ready = [target, className, waits](Object *app) {
        std::string reason;
        return !waits(resolve(app, target, className, reason));
    };
    script.actWhen(label, ready, DefaultWaitMs, action);
    return true;
}

// An action on the open window named by the line's first argument.
template <typename F>
bool windowAction(const Words &w, size_t count, Script &script, const std::string &label, std::string &why, F act)
{
    Target target;
    if (w.size() != count || !parseTarget(w[1], target)) {
        why = "expects a window title or @ID";
        return false;
    }
    script.act(label, [target, w, act](Object *app) {
        // Goes through all windows of the application, not just the open ones, and leaves it to
        // the action to accept or refuse a closed one. The first match is taken, without a test
        // for a second window of the same title.
        for (Object *win : Inspector().windows(app)) {
            const bool match = target.by == Target::By::UserData
                                   ? static_cast<ULONG>(Inspector().get(win, MUIA_Window_ID)) == target.userData
                                   : Inspector::plainText(detail::readText(win, MUIA_Window_Title)) == target.label;
            if (match) {
                return act(win, w);
            }
        }
        return refused("no window " + describe(target));
    });
    return true;
}

// Each entry checks its line while the script is being read and adds one step. It returns false
// with the reason in why before adding anything, and parseScript turns that into a ScriptError.
const std::map<std::string, Maker> &commands()
{
    static const std::map<std::string, Maker> table = {
        {"menu",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() < 3) {
                 why = "expects a menu title and an item title";
                 return false;
             }
             std::vector<std::string> titles;
             // Every word after the command is one title, so a path may be longer than a menu and
             // an item.
             for (size_t i = 1; i < w.size(); ++i) {
                 titles.push_back(w[i].text);
             }
             s.act(label, [titles](Object *app) { return Driver().chooseMenu(app, titles); });
             return true;
         }},
        {"click",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(
                 w, 2, nullptr, s, label, why, [](Object *, Object *obj, const Words &) { return clickOrTerminal(obj); },
                 awaitsPage);
         }},
        {"select",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(w, 3, MUIC_List, s, label, why, [](Object *, Object *list, const Words &words) {
                 LONG row = 0;
                 std::string reason;
                 return resolveRow(list, words[2], row, reason) ? Driver().select(list, row) : refused(reason);
             });
         }},
        {"doubleclick",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(w, 3, MUIC_List, s, label, why, [](Object *, Object *list, const Words &words) {
                 LONG row = 0;
                 std::string reason;
                 return resolveRow(list, words[2], row, reason) ? Driver().doubleClick(list, row) : refused(reason);
             });
         }},
        {"mark",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() < 3) {
                 why = "expects a list and at least one row";
                 return false;
             }
             // The number of rows varies but objectAction wants a fixed count, so it gets just the
             // command and the list. The rows come from the captured full line, starting at index
             // 2.
             return objectAction(Words(w.begin(), w.begin() + 2), 2, MUIC_List, s, label, why,
                                 [w](Object *, Object *list, const Words &) {
                                     std::vector<LONG> rows;
                                     for (size_t i = 2; i < w.size(); ++i) {
                                         LONG row = 0;
                                         std::string reason;
                                         // All rows are resolved before the driver is called, so
                                         // one unknown row refuses the step with nothing marked.
                                         if (!resolveRow(list, w[i], row, reason)) {
                                             return refused(reason);
                                         }
                                         rows.push_back(row);
                                     }
                                     return Driver().mark(list, rows);
                                 });
         }},
        {"cycle",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(w, 3, MUIC_Cycle, s, label, why, [](Object *, Object *cycle, const Words &words) {
                 LONG index = 0;
                 // An unquoted number is the entry's index, counted from 0; an entry whose text is
                 // a number has to be quoted to be found by its text.
                 if (parseNumber(words[2], index)) {
                     return Driver().chooseCycle(cycle, index);
                 }
                 const auto *entries =
                     reinterpret_cast<const char *const *>(Inspector().get(cycle, MUIA_Cycle_Entries));
                 for (LONG i = 0; entries && entries[i]; ++i) {
                     if (Inspector::plainText(entries[i]) == words[2].text) {
                         return Driver().chooseCycle(cycle, i);
                     }
                 }
                 return refused("no cycle entry \"" + words[2].text + "\"");
             });
         }},
        {"type",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(w, 3, MUIC_String, s, label, why, [](Object *, Object *field, const Words &words) {
                 return Driver().type(field, words[2].text);
             });
         }},
        {"tab",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return objectAction(w, 2, nullptr, s, label, why, [](Object *, Object *tab, const Words &) {
                 // What is named has to be a direct child of a title object. Its place among the
                 // children is the tab number: the third child gives 2.
                 Object *title = parentOf(tab);
                 if (!title || !Inspector().isA(title, MUIC_Title)) {
                     return refused("the object is no tab");
                 }
                 const auto &tabs = childrenOf(title);
                 const auto at = std::find(tabs.begin(), tabs.end(), tab);
                 return Driver().clickTab(title, static_cast<LONG>(at - tabs.begin()));
             });
         }},
        {"answer",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects a gadget number or label";
                 return false;
             }
             LONG number = 0;
             const bool byNumber = parseNumber(w[1], number);
             const std::string text = w[1].text;
             // The step belongs before the one that opens the requester, because MUI_RequestA does
             // not wait for an answer. For the gadgets Yes|No|Cancel, the labels give 1, 2 and 0,
             // as the last gadget counts as 0; a number is used as the result itself, here from 0
             // to 2.
             s.act(label, [byNumber, number, text](Object *) {
                 if (byNumber) {
                     Driver().answerRequester(number);
                 } else {
                     Driver().answerRequester(text);
                 }
                 return Result::done();
             });
             return true;
         }},
        {"popup",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects an item title, #userdata or none";
                 return false;
             }
             const Word answer = w[1];
             LONG number = 0;
             // Only an unquoted # followed by a full number is an id; #abc is passed on as an item
             // title. In the same way none is special only without quotes, so an item titled
             // "none" can still be chosen.
             const bool byId = !answer.quoted && answer.text.size() > 1 && answer.text[0] == '#' &&
                               parseNumber(Word{answer.text.substr(1), false}, number);
             s.act(label, [answer, byId, number](Object *) {
                 if (byId) {
                     Driver().answerPopup(static_cast<ULONG>(number));
                 } else if (!answer.quoted && answer.text == "none") {
                     Driver().answerPopupNone();
                 } else {
                     Driver().answerPopup(answer.text);
                 }
                 return Result::done();
             });
             return true;
         }},
        {"file",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() < 3 || w[1].quoted) {
                 why = "expects open, answer or cancel and a file pop-up";
                 return false;
             }
             const std::string verb = w[1].text;
             // Drops the word file, so that the verb stands where objectAction expects the command
             // and the pop-up becomes its first argument. The counts 2 and 3 below are therefore
             // counted from the verb.
             const Words rest(w.begin() + 1, w.end());
             if (verb == "open" || verb == "cancel") {
                 return objectAction(rest, 2, MUIC_Popasl, s, label, why, [verb](Object *, Object *p, const Words &) {
                     return verb == "open" ? Driver().openFileRequester(p) : Driver().cancelFileRequester(p);
                 });
             }
             if (verb == "answer") {
                 return objectAction(rest, 3, MUIC_Popasl, s, label, why, [](Object *, Object *p, const Words &words) {
                     return Driver().answerFileRequester(p, words[2].text);
                 });
             }
             why = "expects open, answer or cancel";
             return false;
         }},
        {"close",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             return windowAction(w, 2, s, label, why,
                                 [](Object *win, const Words &) { return Driver().closeWindow(win); });
         }},
        {"key",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             LONG code = 0;
             LONG qualifier = 0;
             // The size is tested first, so w[2] and w[3] are read only when they exist. A missing
             // qualifier stays 0, and the ranges make sure that the casts to UWORD below lose
             // nothing.
             if ((w.size() != 3 && w.size() != 4) || !parseNumber(w[2], code) ||
                 (w.size() == 4 && !parseNumber(w[3], qualifier)) || code < 0 || code > 0xff || qualifier < 0 ||
                 qualifier > 0xffff) {
                 why = "expects a window title or @ID, a raw key code and a qualifier";
                 return false;
             }
             return windowAction(w, w.size(), s, label, why, [code, qualifier](Object *win, const Words &) {
                 return Driver().key(win, static_cast<UWORD>(code), static_cast<UWORD>(qualifier));
             });
         }},
        {"keys",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             // The text has to be quoted, so a number meant for the key command is refused here
             // instead of being typed as text.
             if (w.size() != 3 || !w[2].quoted) {
                 why = "expects a window title or @ID and a quoted text";
                 return false;
             }
             return windowAction(w, 3, s, label, why,
                                 [](Object *win, const Words &words) { return Driver().keys(win, words[2].text); });
         }},
        {"advance",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             LONG ms = 0;
             // Negative values are refused because the cast to ULONG would turn them into a very
             // long time.
             if (w.size() != 2 || !parseNumber(w[1], ms) || ms < 0) {
                 why = "expects milliseconds";
                 return false;
             }
             s.act(label, [ms](Object *) {
                 Driver().advance(static_cast<ULONG>(ms));
                 return Result::done();
             });
             return true;
         }},
        {"break",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             static const std::map<std::string, ULONG> signals = {{"c", SIGBREAKF_CTRL_C},
                                                                  {"d", SIGBREAKF_CTRL_D},
                                                                  {"e", SIGBREAKF_CTRL_E},
                                                                  {"f", SIGBREAKF_CTRL_F}};
             // Without an argument the signal is c. Upper case is accepted too; the lambda takes
             // an unsigned char because std::tolower is undefined for negative values other than
             // EOF.
             std::string which = w.size() == 2 ? w[1].text : "c";
             std::transform(which.begin(), which.end(), which.begin(),
                            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
             const auto found = signals.find(which);
             if (w.size() > 2 || found == signals.end()) {
                 why = "expects c, d, e or f";
                 return false;
             }
             const ULONG mask = found->second;
             s.act(label, [mask](Object *) {
                 Driver().sendBreak(mask);
                 return Result::done();
             });
             return true;
         }},
        {"wait",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             // Stays at the default when the line gives no time. A time of 0 is allowed and makes
             // the step look exactly once.
             LONG ms = DefaultWaitMs;
             if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && (!parseNumber(w[2], ms) || ms < 0))) {
                 why = "expects a text and optionally milliseconds";
                 return false;
             }
             const std::string text = w[1].text;
             s.waitFor(label, [text](Object *app) { return shows(app, text); }, static_cast<ULONG>(ms));
             return true;
         }},
        {"show",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 1) {
                 why = "expects no argument";
                 return false;
             }
             s.act(label, [](Object *app) {
                 for (Object *win : openWindows(app)) {
                     std::cout << Inspector().view(win);
                 }
                 // Flushed so that the views are out before the next step runs, even if the
                 // program then hangs.
                 std::cout << std::flush;
                 return Result::done();
             });
             return true;
         }},
        // A mark on the standard output, cheap to print: a benchmark times
        // the program up to the moment the step runs.
        {"echo",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects a text";
                 return false;
             }
             const std::string text = w[1].text;
             s.act(label, [text](Object *) {
                 // The flush in std::endl matters here: without it the mark could sit in the
                 // buffer and come out later than the step.
                 std::cout << text << std::endl;
                 return Result::done();
             });
             return true;
         }},
        {"picture",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects a file name";
                 return false;
             }
             const std::string file = w[1].text;
             s.act(label, [file](Object *app) {
                 // An empty result means that no picture was written, and that refuses the step.
                 return Renderer().savePictures(app, file).empty()
                            ? Result::refused("no picture of an open window could be written to " + file)
                            : Result::done();
             });
             return true;
         }},
        {"boxes",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects a file name";
                 return false;
             }
             const std::string file = w[1].text;
             s.act(label, [file](Object *app) {
                 return detail::writeScreenBoxes(app, file) ? Result::done()
                                                            : Result::refused("the boxes could not be written to " + file);
             });
             return true;
         }},
        {"expect",
         [](const Words &w, Script &s, const std::string &label, std::string &why) {
             if (w.size() != 2) {
                 why = "expects a text";
                 return false;
             }
             const std::string text = w[1].text;
             s.check(label + ": nothing shows it", [text](Object *app) { return shows(app, text); });
             return true;
         }},
    };
    return table;
}

}  // namespace

// The whole text is read before any step can run. The first bad line throws, and the steps
// gathered so far are lost with the local script.
Script parseScript(const std::string &text)
{
    Script script;
    std::istringstream in(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number is the one an editor
        // shows.
        ++number;
        // A file with CR LF line ends would otherwise carry the CR into its last unquoted word,
        // and 12 would no longer parse as a number.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first character that is not blank; further on in the
        // line it belongs to a user data such as #1005.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        Words words;
        std::string why;
        if (!splitWords(line, words, why)) {
            throw ScriptError(number, line, why);
        }
        // There is a first word, because the line has a character that is not blank. A command in
        // quotes is refused as unknown.
        const auto command = words[0].quoted ? commands().end() : commands().find(words[0].text);
        if (command == commands().end()) {
            throw ScriptError(number, line, "unknown command");
        }
        const std::string label = "line " + std::to_string(number) + " (" + line.substr(first) + ")";
        if (!command->second(words, script, label, why)) {
            throw ScriptError(number, line, words[0].text + " " + why);
        }
    }
    return script;
}

}  // namespace sim
