/*
 * Walks the visible objects of the program's windows and reports those that are worked with the
 * mouse but have no cycle chain set. One long script brings up windows, tab pages and states of
 * the main window in turn. After each of these, everyOpenWindowChained examines what is open,
 * refuses the step if it finds anything, and closes the windows other than the main one. Later
 * steps rely on that closing, since they expect the main window plus the one just opened. Hidden
 * objects are passed over, so a state has to be on screen before it is examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// Every object a person works with the mouse, in every window of the
// program, is in its window's cycle chain, so that Tab reaches it.
namespace chain_journey {

using namespace journey;

// The objects a pointer press acts on, as the desktop finds them: what a
// click on any of their parts works.
bool worked(const sim::Inspector& in, Object* obj)
{
    // Must come before the class loop: in MUI Floattext is a subclass of List, so it would
    // otherwise be taken for a list.
    if (in.isA(obj, MUIC_Floattext)) {
        return false;  // a text to read, not a choice
    }
    for (const char* cls : {MUIC_List, MUIC_String, MUIC_TextEditor, MUIC_PowerTerm, MUIC_Cycle, MUIC_Radio,
                            MUIC_Slider}) {
        if (in.isA(obj, cls)) {
            return true;
        }
    }
    // Only direct children are looked at, so the group that owns the tabs counts and the groups
    // around it do not.
    for (Object* child : in.children(obj)) {
        if (in.isA(child, MUIC_Title)) {
            return true;  // a page group's tabs
        }
    }
    const auto mode = static_cast<ULONG>(in.get(obj, MUIA_InputMode));
    // Push buttons and toggles count here; objects with no input mode or the immediate one do not.
    return mode == MUIV_InputMode_RelVerify || mode == MUIV_InputMode_Toggle;
}

// What names an object for a person reading a failure.
std::string named(const sim::Inspector& in, Object* obj)
{
    // Tries the object's own text, then its short help, then the first non-empty text among the
    // objects found inside it. If all are empty, the class name is followed by empty quotes.
    std::string text = sim::Inspector::plainText(in.text(obj));
    if (text.empty()) {
        const auto* help = reinterpret_cast<const char*>(in.get(obj, MUIA_ShortHelp));
        // The attribute may be null, and a std::string must not be built from a null pointer.
        text = help ? help : "";
    }
    if (text.empty()) {
        for (Object* inside : in.find(obj, [](Object*) { return true; })) {
            text = sim::Inspector::plainText(in.text(inside));
            if (!text.empty()) {
                break;
            }
        }
    }
    return in.className(obj) + " \"" + text + "\"";
}

// The visible objects of the window a person works with the mouse that
// are not in its cycle chain.
std::vector<std::string> unchained(Object* window)
{
    const sim::Inspector in;
    std::vector<std::string> out;
    // Held in a std::function captured by reference, because a lambda has no name by which to call
    // itself.
    std::function<void(Object*)> walk = [&](Object* obj) {
        // A hidden object ends the walk for everything below it, which is why the pages behind a
        // tab need unchainedOnEveryPage.
        if (!in.visible(obj)) {
            return;
        }
        if (worked(in, obj)) {
            if (in.get(obj, MUIA_CycleChain) == 0) {
                out.push_back(named(in, obj));
            }
            // Below a worked object the walk goes on only for plain groups, such as a page group
            // whose tabs count themselves while its pages hold further objects. Cycle and Radio
            // are groups in MUI too, but their insides belong to one control and would otherwise
            // be reported separately.
            if (!in.isA(obj, MUIC_Group) || in.isA(obj, MUIC_Cycle) || in.isA(obj, MUIC_Radio)) {
                return;
            }
        }
        for (Object* child : in.children(obj)) {
            walk(child);
        }
    };
    walk(reinterpret_cast<Object*>(in.get(window, MUIA_Window_RootObject)));
    return out;
}

// The unchained objects of the window, every page of its page groups shown
// in turn (and the shown one again after).
std::vector<std::string> unchainedOnEveryPage(Object* window)
{
    const sim::Inspector in;
    // The first pass covers the window as it stands, including windows without any tabs.
    std::vector<std::string> missing = unchained(window);
    for (Object* titles : in.byClass(window, MUIC_Title)) {
        Object* group = in.parent(titles);
        // A page group that is not visible when its turn comes is skipped.
        if (!in.visible(group)) {
            continue;
        }
        const auto shown = static_cast<LONG>(in.get(group, MUIA_Group_ActivePage));
        // Takes one title child per page: three titles give pages 0, 1 and 2.
        const auto count = static_cast<LONG>(in.children(titles).size());
        for (LONG page = 0; page < count; ++page) {
            sim::Driver().clickTab(group, page);
            for (const std::string& found : unchained(window)) {
                // Objects outside the pages are met again on each pass. With three tabs an
                // unchained toolbar button turns up four times, once before the loop and three
                // times in it, but is listed once. Names are compared, not objects, so two objects
                // with the same class and text share one entry.
                if (std::find(missing.begin(), missing.end(), found) == missing.end()) {
                    missing.push_back(found);
                }
            }
        }
        // Later script steps count on the page that was active before the check.
        sim::Driver().clickTab(group, shown);
    }
    return missing;
}

// Every open window checked; refused with what is out of the chains. The
// windows other than the main one are closed after.
sim::Result everyOpenWindowChained(Object* app)
{
    const sim::Inspector in;
    std::string out;
    for (Object* window : in.windows(app)) {
        // The application's windows include closed ones, which are not examined.
        if (in.get(window, MUIA_Window_Open) == 0) {
            continue;
        }
        // An open window needs a title here, since the string is built straight from the pointer.
        const std::string title = reinterpret_cast<const char*>(in.get(window, MUIA_Window_Title));
        for (const std::string& found : unchainedOnEveryPage(window)) {
            out += "\n  " + title + ": " + found;
        }
        // The main window stays open because the following steps act on it. The others are closed
        // even when something was found in them.
        if (window != mainWindow(app)) {
            sim::Driver().closeWindow(window);
        }
    }
    // Refuses only after all open windows were examined, so one message names everything found in
    // this state, one line per object with its window title.
    return out.empty() ? sim::Result::done() : sim::Result::refused("out of the cycle chain:" + out);
}

// A row of the visible list of the main window that shows the text.
sim::Result selectRowShowing(Object* app, const std::string& text)
{
    const sim::Inspector in;
    for (Object* list : in.byClass(mainWindow(app), MUIC_List)) {
        if (!in.visible(list)) {
            continue;
        }
        const std::vector<std::vector<std::string>> rows = in.rows(list);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (const std::string& column : rows[i]) {
                // Matches a part of any column, with the text markup removed first. The first
                // matching row of the first visible list that has one is selected, so the text
                // should be distinctive among the lists on screen.
                if (holds(sim::Inspector::plainText(column), text)) {
                    return sim::Driver().select(list, static_cast<LONG>(i));
                }
            }
        }
    }
    return sim::Result::refused("no row " + text);
}

sim::Result clickShowing(Object* app, const std::string& text)
{
    Object* button = buttonShowing(app, text);
    // A missing button becomes a refusal that names the text, instead of a click on null.
    return button ? sim::Driver().click(button) : sim::Result::refused("no button " + text);
}

// The "..." beside the changes list, its pop-up menu answered.
sim::Result changesMenu(Object* app, const std::string& item)
{
    // The answer has to be in place before the click, since the click is what opens the pop-up.
    sim::Driver().answerPopup(item);
    return clickShowing(app, "...");
}

// The output log's save button, known by its help text.
sim::Result saveLog(Object* app)
{
    const sim::Inspector in;
    const std::vector<Object*> found = in.find(mainWindow(app), [&in](Object* obj) {
        const char* help = reinterpret_cast<const char*>(in.get(obj, MUIA_ShortHelp));
        // Objects without help text give null and are passed over; the others must match in full.
        return help && std::string(help) == "Save output log to file";
    });
    return found.empty() ? sim::Result::refused("no save button") : sim::Driver().click(found.front());
}

// Create New Repository with every check mark set, so that its template
// rows are enabled, and each template's pop-up button pressed: both
// template pickers open.
sim::Result bothTemplatePickers(Object* app)
{
    // The window must already be open, so the script chooses the menu item first.
    Object* window = windowWithId(app, WindowIds::CreateNewRepository);
    const sim::Inspector in;
    for (Object* mark : in.find(window, [&in](Object* obj) {
             return static_cast<ULONG>(in.get(obj, MUIA_InputMode)) == MUIV_InputMode_Toggle;
         })) {
        // Only unset marks are clicked, as a click on a set one would clear it again.
        if (in.get(mark, MUIA_Selected) == 0) {
            sim::Driver().click(mark);
        }
    }
    for (Object* pop : in.find(window, [&in](Object* obj) {
             // Images whose parent is a Popasl are left out, because those open a file requester
             // and not a template picker. This search comes after the marks are set, when the
             // template rows can be used.
             return in.isA(obj, MUIC_Image) && !in.isA(in.parent(obj), MUIC_Popasl) &&
                    static_cast<ULONG>(in.get(obj, MUIA_InputMode)) == MUIV_InputMode_RelVerify;
         })) {
        sim::Driver().click(pop);
    }
    // Reports done without looking at the result; the script's next check tests that both pickers
    // are open.
    return sim::Result::done();
}

TEST_F(Journey, EveryWorkedObjectOfEveryWindowIsInItsChain)
{
    GitFixture& git = world.git;
    repositoryWithRemote();
    git.write("kept.txt", "kept\n");
    // Stashed before the two files below are written, so those stay behind as changes. The -u
    // option is needed because kept.txt is untracked. The main window then has a change, a commit
    // and a stash to show.
    git.git({"stash", "push", "-u", "-q", "-m", "kept away"});
    git.write("a.txt", "two\n");
    git.write("new.txt", "new\n");

    sim::Script script;
    // Waits for the rows to appear, because both the first examination and the selection of a.txt
    // depend on them.
    script.waitFor("changes", [](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), "a.txt"); }, 5000)
        .act("main", everyOpenWindowChained)
        .act("a change", [](Object* app) { return selectRowShowing(app, "a.txt"); })
        .waitFor("its diff", [](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), "+two"); }, 5000)
        .act("main with a diff", everyOpenWindowChained)
        .act("stash selected", [](Object* app) { return changesMenu(app, "Stash..."); })
        .check("stash window open", [](Object* app) { return windowOpen(app, WindowIds::Stash); })
        .act("stash window", everyOpenWindowChained)
        .act("ignore files", [](Object* app) { return changesMenu(app, "Ignore Files (add to .gitignore)"); })
        .check("ignore window open", [](Object* app) { return windowOpen(app, WindowIds::IgnoreFiles); })
        .act("ignore window", everyOpenWindowChained)
        .act("save the log", saveLog)
        .check("save log window open", [](Object* app) { return windowOpen(app, WindowIds::SaveOutputLog); })
        .act("save log window", everyOpenWindowChained)
        .act("repository list", [](Object* app) { return clickShowing(app, "Current Repository"); })
        .act("main with the repository list", everyOpenWindowChained)
        .act("back", [](Object* app) { return clickShowing(app, "Current Repository"); })
        .act("history", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .waitFor("the commit", [](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), "first"); }, 5000)
        .act("the commit", [](Object* app) { return selectRowShowing(app, "first"); })
        .waitFor("its files", [](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), "a.txt"); }, 5000)
        .act("main with a commit", everyOpenWindowChained)
        .act("stashes", [](Object* app) { return clickTab(mainWindow(app), "Stash"); })
        .waitFor("the stash", [](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), "kept away"); }, 5000)
        .act("the stash", [](Object* app) { return selectRowShowing(app, "kept away"); })
        .act("main with a stash", everyOpenWindowChained)
        .act("changes", [](Object* app) { return clickTab(mainWindow(app), "Changes"); })
        .act("create new repository",
             [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Create New Repository..."}); })
        .act("template pickers", bothTemplatePickers)
        .check("both pickers open",
               [](Object* app) {
                   // Both pickers have to be open together with the create window, so that the
                   // next step examines all three and then closes them. That leaves only the main
                   // window for the menu items below.
                   return windowOpen(app, WindowIds::SelectGitIgnoreTemplate) &&
                          windowOpen(app, WindowIds::SelectLicenseTemplate);
               })
        .act("create and pickers", everyOpenWindowChained);
    // Each entry is a menu title and an item that opens one window. The item's text also labels
    // its script steps.
    const std::vector<std::vector<std::string>> items = {
        {"Quillmere", "Add Local Repository..."}, {"Quillmere", "Clone Repository..."},
        {"Quillmere", "Scan for Local Repositories..."}, {"Quillmere", "What is New..."},
        {"Quillmere", "About..."}, {"Repository", "Repository Settings..."}, {"Changes", "Stash All Files..."},
        {"Branch", "Switch Branch to..."}, {"Branch", "Create Branch..."}, {"Branch", "Create Branch From..."},
        {"Branch", "Rename Branch..."}, {"Branch", "Delete Branch..."}, {"Settings", "Quillmere..."},
        {"Settings", "Git Config Global..."}, {"Help", "Git Help"}};
    for (const auto& item : items) {
        // Adds three steps per entry, 45 for the 15 entries: open the window, check that it is
        // open, then examine and close it. The closing at the end prepares the next round.
        script.act(item[1], [item](Object* app) { return sim::Driver().chooseMenu(app, item); })
            .check(item[1] + " open",
                   [](Object* app) {
                       const sim::Inspector in;
                       int open = 0;
                       for (Object* window : in.windows(app)) {
                           open += in.get(window, MUIA_Window_Open) != 0;
                       }
                       // The main window and the new one make 2. If the item opened nothing the
                       // count is 1, and a window left over from an earlier step makes it 3; both
                       // fail.
                       return open == 2;
                   })
            .act("check " + item[1], everyOpenWindowChained);
    }
    script.act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));
    // The test compares no output of its own; what the examinations find travels as refused steps
    // in the run's result.
    expectClean(run);
}

}  // namespace chain_journey
