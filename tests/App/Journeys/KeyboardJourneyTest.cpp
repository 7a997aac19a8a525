/*
 * Works the program's windows with key events and checks the outcome in git, in the settings files
 * and in the output. Small factories return closures of three kinds: actions that do something,
 * checks that answer yes or no about the application, and targets that recognise the active
 * object. The tests string them into scripts that open a window, tab to a target, press a key or
 * type there, and see the window close. Keys go to the object that is active, so a tabTo step
 * comes before them unless the window opens with the right object active.
 */
#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>

#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"
#include "support/TemporaryDirectory.hpp"

// The program's windows worked to their end by keys alone, as a person
// without a mouse does: Tab and Shift+Tab move the active object (the one
// drawn with the frame), typing goes into the active field, Return or Space
// press the active button, flip a check mark, Up and Down move a radio's
// choice, Left and Right show a page group's other tabs. Only the menus
// that open the windows, the requesters' answers and a click on a field
// outside the cycle chain are not keys.
namespace keyboard_journey {

using namespace journey;

using Action = std::function<sim::Result(Object*)>;
using Check = std::function<bool(Object*)>;
using Target = std::function<bool(Object* window, Object* active)>;

// Joined with another qualifier bit in key(). tabTo passes it to walk the chain backwards, and the
// slider test passes it to make a larger step.
constexpr UWORD Shift = IEQUALIFIER_LSHIFT;

// The strings are copied into the closure because it runs inside world.run, after this call has
// returned.
Action menu(const std::string& title, const std::string& item)
{
    return [title, item](Object* app) { return sim::Driver().chooseMenu(app, {title, item}); };
}

// The attribute comes back as a plain number and is cast to the object it points to. It is null
// while no object is active, which is why the targets test active before they use it.
Object* activeIn(Object* window)
{
    return reinterpret_cast<Object*>(sim::Inspector().get(window, MUIA_Window_ActiveObject));
}

// One key pressed and let go in the window of that id.
Action key(const AOS::Identifier& id, UWORD code, UWORD qualifier = 0)
{
    // id is held by reference, here and in the other factories that take one, so it must outlive
    // the script. The WindowIds members do; a temporary would not.
    return [&id, code, qualifier](Object* app) {
        Object* window = windowWithId(app, id);
        // The press and the release share one qualifier, with the relative mouse bit added to what
        // the caller gave: Shift+Tab goes out with 0x0001 | 0x8000 = 0x8001.
        const UWORD q = static_cast<UWORD>(qualifier | IEQUALIFIER_RELATIVEMOUSE);
        if (sim::Result r = sim::Driver().key(window, code, q); !r) {
            return r;
        }
        // The key may have closed its window: nothing then takes its release.
        if (windowOpen(app, id)) {
            // A release is the press code with bit 7 set: Tab is 0x42 down and 0xC2 up. Its result
            // is dropped, so only a refused press fails the step.
            sim::Driver().key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), q);
        }
        return sim::Result::done();
    };
}

// Sends the text to the window without choosing a field, so it lands in the active object. Tab to
// the field first, unless the window opens with it active.
Action typed(const AOS::Identifier& id, const std::string& text)
{
    return [&id, text](Object* app) { return sim::Driver().keys(windowWithId(app, id), text); };
}

// Tab (Shift+Tab backwards) until the active object is the one wanted, as a
// person presses it until the frame is there; refused when a round of the
// chain never gets there.
Action tabTo(const AOS::Identifier& id, const Target& wanted, bool backwards = false)
{
    return [&id, wanted, backwards](Object* app) {
        Object* window = windowWithId(app, id);
        // The target is tested before each press, so an object that is already active costs no
        // key. With 60 rounds the last press that can still succeed is the 59th. The bound turns
        // an object outside the chain into a refused step instead of an endless loop.
        for (int i = 0; i < 60; ++i) {
            if (wanted(window, activeIn(window))) {
                return sim::Result::done();
            }
            // key() only builds an action, so it is called at once with app to press Tab now. A
            // refused press ends the search and is passed on as the result of this step.
            if (sim::Result r = key(id, RAWKEY_TAB, backwards ? Shift : 0)(app); !r) {
                return r;
            }
        }
        return sim::Result::refused("Tab never reached the object");
    };
}

// The button is looked up again at each test and compared by identity, so nothing is remembered
// from before the window changed.
Target theButton(const std::string& label)
{
    return [label](Object* window, Object* active) { return active && active == buttonIn(window, label); };
}

// Needed where a window has more than one string field, such as the address and the parent drawer
// of the clone window; the label picks the field that follows it.
Target theField(const std::string& label)
{
    return [label](Object* window, Object* active) {
        return active && active == fieldAfter(window, label, MUIC_String);
    };
}

// Accepts whichever string field Tab meets first, so it suits windows where that one is the field
// wanted.
Target aString()
{
    return [](Object*, Object* active) { return active && sim::Inspector().isA(active, MUIC_String); };
}

// The active object is the page group, not one of its tabs. It is recognised by a title object
// among its direct children.
Target theTabs()
{
    return [](Object*, Object* active) {
        const sim::Inspector in;
        if (!active) {
            return false;
        }
        for (Object* child : in.children(active)) {
            if (in.isA(child, MUIC_Title)) {
                return true;
            }
        }
        return false;
    };
}

// Right until the tab of that title shows its page.
Action showTab(const AOS::Identifier& id, const std::string& title)
{
    return [&id, title](Object* app) {
        // Right works on the active object, so the tab group has to be active already. A page that
        // is not found counts as not shown, so a wrong title uses up the tries and ends in the
        // refusal below.
        for (int i = 0; i < 10; ++i) {
            Object* page = tabPage(windowWithId(app, id), title);
            if (page && sim::Inspector().visible(page)) {
                return sim::Result::done();
            }
            if (sim::Result r = key(id, RAWKEY_RIGHT)(app); !r) {
                return r;
            }
        }
        return sim::Result::refused("Right never showed the tab " + title);
    };
}

// Gives the reply in advance: this step goes before the key that raises the requester, as with
// Delete before the Return that deletes topic.
Action answer(const std::string& label)
{
    return [label](Object*) {
        sim::Driver().answerRequester(label);
        return sim::Result::done();
    };
}

// Used in a check where the window should be gone straight after the key, and in a waitFor with a
// time limit where work such as a clone has to finish first.
Check closed(const AOS::Identifier& id)
{
    return [&id](Object* app) { return !windowOpen(app, id); };
}

Check opened(const AOS::Identifier& id)
{
    return [&id](Object* app) { return windowOpen(app, id); };
}

// The radio whose choices include one starting with the text.
Target theRadioWith(const std::string& start)
{
    return [start](Object*, Object* active) {
        const sim::Inspector in;
        if (!active || !in.isA(active, MUIC_Radio)) {
            return false;
        }
        const auto* entries = reinterpret_cast<const char* const*>(in.get(active, MUIA_Radio_Entries));
        // The entries end with a null pointer. The array itself may also be null, and then no
        // choice matches.
        for (LONG i = 0; entries && entries[i]; ++i) {
            // rfind from position 0 can only match at the start, so this is a prefix test:
            // Relative finds a choice that goes on after that word, but not one that has it in the
            // middle.
            if (sim::Inspector::plainText(entries[i]).rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    };
}

// Down until the active radio's choice starts with the text.
Action downTo(const AOS::Identifier& id, const std::string& start)
{
    return [&id, start](Object* app) {
        const sim::Inspector in;
        // The radio must be active already, which tabTo with theRadioWith and the same text
        // ensures. The choice is tested before each press, so one that is already right is left
        // alone.
        for (int i = 0; i < 10; ++i) {
            Object* radio = activeIn(windowWithId(app, id));
            const auto* entries = reinterpret_cast<const char* const*>(in.get(radio, MUIA_Radio_Entries));
            // This number indexes the entries directly below, so the radio has to have a choice
            // set.
            const auto at = static_cast<LONG>(in.get(radio, MUIA_Radio_Active));
            if (entries && sim::Inspector::plainText(entries[at]).rfind(start, 0) == 0) {
                return sim::Result::done();
            }
            if (sim::Result r = key(id, RAWKEY_DOWN)(app); !r) {
                return r;
            }
        }
        return sim::Result::refused("Down never chose " + start);
    };
}

// The first list that Tab meets will do here; aListWithout is the stricter form for reaching a
// second list in the same window.
Target aList()
{
    return [](Object*, Object* active) { return active && sim::Inspector().isA(active, MUIC_List); };
}

// The check mark that a label names: the last one before it among its
// siblings (in a row, or in columns of marks and labels).
Object* markOf(Object* window, const std::string& label)
{
    const sim::Inspector in;
    const std::vector<Object*> labels = in.byLabel(window, label);
    if (labels.empty()) {
        return nullptr;
    }
    Object* mark = nullptr;
    // Walks the siblings in order and keeps the latest toggle seen. With children mark A, label X,
    // mark B, label Y, asking for Y replaces A by B and returns B, while asking for X returns A. A
    // label with no toggle before it gives null.
    for (Object* sibling : in.children(in.parent(labels.front()))) {
        if (sibling == labels.front()) {
            return mark;
        }
        // The toggle mode tells a check mark from a button, whose mode is
        // MUIV_InputMode_RelVerify.
        if (static_cast<ULONG>(in.get(sibling, MUIA_InputMode)) == MUIV_InputMode_Toggle) {
            mark = sibling;
        }
    }
    return nullptr;
}

// markOf gives null for an unknown label, so active is tested first; otherwise a window with
// nothing active would count as a match.
Target theMark(const std::string& label)
{
    return [label](Object* window, Object* active) { return active && active == markOf(window, label); };
}

// The button known by its help text (an image button).
Target theHelp(const std::string& help)
{
    return [help](Object*, Object* active) {
        // The help text is compared in full. An object without one gives null here and does not
        // match.
        const auto* text = active ? reinterpret_cast<const char*>(sim::Inspector().get(active, MUIA_ShortHelp)) : nullptr;
        return text && help == text;
    };
}

// Knows the gadget by its class alone, so it stops at the first cycle that Tab reaches; the main
// window's diff mode is found this way.
Target aCycle()
{
    return [](Object*, Object* active) { return active && sim::Inspector().isA(active, MUIC_Cycle); };
}

// Down until the active list's active row holds the text.
Action downToRow(const AOS::Identifier& id, const std::string& text)
{
    return [&id, text](Object* app) {
        const sim::Inspector in;
        // The row is tested before each press, so with 20 rounds a row more than 19 presses away
        // is out of reach and the step is refused. The list must be active already, since Down
        // goes to the active object.
        for (int i = 0; i < 20; ++i) {
            Object* list = activeIn(windowWithId(app, id));
            const auto at = static_cast<LONG>(in.get(list, MUIA_List_Active));
            // A negative index means that no row is active yet. The columns are skipped then, and
            // Down is pressed to get one.
            if (at >= 0) {
                for (const std::string& column : in.columns(list, at)) {
                    // One column containing the text is enough, so a short text that is also part
                    // of an earlier row would stop the search there.
                    if (holds(sim::Inspector::plainText(column), text)) {
                        return sim::Result::done();
                    }
                }
            }
            if (sim::Result r = key(id, RAWKEY_DOWN)(app); !r) {
                return r;
            }
        }
        return sim::Result::refused("Down never reached the row " + text);
    };
}

// Scans a drawer that holds a known and an unknown repository, adds the new one and then creates a
// branch. The outcome is read from the repository list on disk and from git's HEAD once the
// program has ended.
TEST_F(Journey, ScanAndCreateBranchAreWorkedByKeys)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.init("other");
    // Puts the fixture back on repo, so that the branch query at the end asks the repository the
    // program worked in.
    git.use("repo");
    world.useRepository();
    // What is typed into the program is a platform path, here and in the tests below; host paths
    // serve the C++ file functions and the test's own git calls.
    const std::string drawer = git.platformPath("");
    const std::string found = git.platformPath("other");
    const auto& scan = WindowIds::ScanForLocalRepositories;
    // Create Branch... is the window that asks for one text.
    const auto& create = WindowIds::EnterStringValue;

    // The Ok answer is set before Return starts the scan, because the scan reports its result in a
    // requester. The list must then hold exactly the path of other: repo is already known and must
    // not be offered again. The branch name is typed without a Tab, since that window opens with
    // its field active.
    sim::Script script;
    script.act("scan", menu("Quillmere", "Scan for Local Repositories..."))
        .waitFor("scan open", opened(scan), 5000)
        .act("to the path", tabTo(scan, aString()))
        .act("the drawer", typed(scan, drawer))
        .act("to Scan", tabTo(scan, theButton("Scan")))
        .act("answer found", answer("Ok"))
        .act("Return scans", key(scan, RAWKEY_RETURN))
        .check("found the other repository",
               [found](Object* app) {
                   Object* window = windowWithId(app, WindowIds::ScanForLocalRepositories);
                   return plainRows(sim::Inspector().byClass(window, MUIC_List).front()) ==
                          std::vector<std::string>{found};
               })
        .act("back to Add Repositories", tabTo(scan, theButton("Add Repositories"), true))
        .act("Space adds them", key(scan, RAWKEY_SPACE))
        .check("scan closed", closed(scan))

        .act("create branch", menu("Branch", "Create Branch..."))
        .waitFor("create open", opened(create), 5000)
        .act("the name", typed(create, "feature"))
        .act("to Create Branch", tabTo(create, theButton("Create Branch")))
        .act("Return creates it", key(create, RAWKEY_RETURN))
        .check("create closed", closed(create))
        .act("requesters", ProgramReport::requesters)
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    EXPECT_TRUE(holds(run.standardOutput, "requester: Found 1 new repositories.\n")) << run.standardOutput;
    const auto list = nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"));
    // An assertion and not an expectation, because the next line reads element 1 of a const array,
    // which is undefined when that element is not there.
    ASSERT_EQ(list["repositories"].size(), 2u) << list.dump(2);
    EXPECT_EQ(list["repositories"][1]["name"], "other");
    // HEAD names the new branch, so creating it has to check it out as well.
    EXPECT_EQ(git.gitRun({"rev-parse", "--abbrev-ref", "HEAD"}).out, "feature\n");
}

// The windows that ask for a text open, every time, with their first field
// active: what a person types first goes there, and "abc" does not press
// Cancel (whose key is "c").
TEST_F(Journey, WindowsWithFieldsOpenWithTheirFirstFieldActive)
{
    world.git.init();
    world.git.commitFiles({{"a.txt", "one\n"}}, "first");
    world.useRepository();
    // Compares the window's active object with the first string field found, and fails when the
    // window has no such field.
    const auto firstField = [](const AOS::Identifier& id) {
        return [&id](Object* app) {
            Object* window = windowWithId(app, id);
            const std::vector<Object*> fields = sim::Inspector().byClass(window, MUIC_String);
            return !fields.empty() && activeIn(window) == fields.front();
        };
    };
    const auto firstFieldHolds = [](const AOS::Identifier& id, const std::string& text) {
        return [&id, text](Object* app) {
            const std::vector<Object*> fields = sim::Inspector().byClass(windowWithId(app, id), MUIC_String);
            const auto* shown =
                fields.empty() ? nullptr : reinterpret_cast<const char*>(sim::Inspector().get(fields.front(), MUIA_String_Contents));
            // The window must still be open as well: a c taken as the key of Cancel would close
            // it, which the field's text alone need not show.
            return windowOpen(app, id) && shown && text == shown;
        };
    };
    // The ids are kept as pointers and the steps below are given *id, so they refer to the
    // WindowIds objects and not to elements of this vector.
    const std::vector<std::pair<std::pair<std::string, std::string>, const AOS::Identifier*>> windows = {
        {{"Quillmere", "Create New Repository..."}, &WindowIds::CreateNewRepository},
        {{"Quillmere", "Clone Repository..."}, &WindowIds::CloneRepository},
        {{"Quillmere", "Add Local Repository..."}, &WindowIds::AddLocalRepository},
        {{"Branch", "Create Branch..."}, &WindowIds::EnterStringValue},
    };
    sim::Script script;
    // item and id are structured bindings, which a lambda cannot capture by plain name before
    // C++20; hence windowId = id below, a copy of the pointer.
    for (const auto& [item, id] : windows) {
        // The second round shows that a reopened window is ready too. Its field is expected to
        // keep the text of the first: abc is typed, the window is closed, d is typed after
        // reopening, and the field must then hold abcd.
        for (const int round : {1, 2}) {
            const std::string name = item.second + " " + std::to_string(round);
            script.act(name, menu(item.first, item.second))
                .waitFor(name + " open", opened(*id), 5000)
                .check(name + ": the first field is active", firstField(*id))
                .act(name + ": typed", typed(*id, round == 1 ? "abc" : "d"))
                .check(name + ": the text is in the field", firstFieldHolds(*id, round == 1 ? "abc" : "abcd"))
                .act(name + ": closed", [windowId = id](Object* app) {
                    return sim::Driver().closeWindow(windowWithId(app, *windowId));
                })
                .check(name + " closed", closed(*id));
        }
    }
    script.act("quit", menu("Quillmere", "Quit"));
    expectClean(world.run(std::move(script)));
}

// Clones a repository, changes a setting of the program and writes a .gitignore, each in its own
// window. The clone comes first because the repository settings are meant for the fresh clone, as
// the .gitignore looked for in work/repo shows.
TEST_F(Journey, CloneSettingsAndRepositorySettingsAreWorkedByKeys)
{
    GitFixture& git = world.git;
    git.init("source");
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    const std::string bare = git.makeBareRemote("remote.git");
    git.git({"push", "-q", "origin", "main"});
    const std::string url = "https://example.test/owner/repo.git";
    // git replaces the address by the path of the bare repository, so the program can be given an
    // ordinary https address while the clone stays on this machine.
    git.setGlobalConfig("url." + bare + ".insteadOf", url);
    fs::create_directories(git.hostPath("work"));
    const std::string parent = git.platformPath("work");
    // The date format starts as local, so finding relative after the run proves that the radio was
    // moved and the choice saved.
    world.programDir.write("settings/quillmere.json", R"({"history": {"logBatchSize": 50, "logDateFormat": "local"}})");
    const auto& clone = WindowIds::CloneRepository;
    const auto& settings = WindowIds::AppSettings;
    const auto& repository = WindowIds::RepositorySettings;

    // The pop-up's answer is given before Add is clicked, as with a requester. The date format is
    // reached in stages, tab group, History page, then radio, so that the page is showing before
    // its radio is looked for.
    sim::Script script;
    script.act("show the repository list", [](Object* app) { return sim::Driver().click(buttonShowing(app, "Current Repository")); })
        .act("answer the add menu",
             [](Object*) {
                 sim::Driver().answerPopup("Clone Repository...");
                 return sim::Result::done();
             })
        .act("add", [](Object* app) { return sim::Driver().click(buttonShowing(app, "Add")); })
        .waitFor("clone open", opened(clone), 5000)
        .act("to the address", tabTo(clone, theField("Repository URL")))
        .act("the address", typed(clone, url))
        .act("to the parent drawer", tabTo(clone, theField("Local path")))
        .act("the parent drawer", typed(clone, parent))
        .act("to Clone Repository", tabTo(clone, theButton("Clone Repository")))
        .act("Return clones", key(clone, RAWKEY_RETURN))
        .waitFor("clone closed", closed(clone), 10000)

        .act("settings", menu("Settings", "Quillmere..."))
        .waitFor("settings open", opened(settings), 5000)
        .act("to the tabs", tabTo(settings, theTabs()))
        .act("the History tab", showTab(settings, "History"))
        .act("to the date format", tabTo(settings, theRadioWith("Relative")))
        .act("relative dates", downTo(settings, "Relative"))
        .act("to Save", tabTo(settings, theButton("Save")))
        .act("Space saves", key(settings, RAWKEY_SPACE))
        .check("settings closed", closed(settings))

        .act("repository settings", menu("Repository", "Repository Settings..."))
        .waitFor("repository settings open", opened(repository), 5000)
        .act("to its tabs", tabTo(repository, theTabs()))
        .act("the Ignored files tab", showTab(repository, "Ignored files"))
        .act("to the .gitignore", tabTo(repository, aString()))
        .act("two rows", typed(repository, "build/\n*.o"))
        .act("to its Save", tabTo(repository, theButton("Save")))
        .act("Return saves", key(repository, RAWKEY_RETURN))
        .check("repository settings closed", closed(repository))
        .act("requesters", ProgramReport::requesters)
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    // The requesters step prints a line for each requester that came up; none may be there, so the
    // three windows have to finish without a question or an error message.
    EXPECT_FALSE(holds(run.standardOutput, "requester: ")) << run.standardOutput;
    // The clone is expected in a directory named after the last part of the address, repo.git
    // without its ending, below the parent that was typed.
    const std::string work = git.hostPath("work/repo");
    EXPECT_EQ(git.gitRun({"log", "--format=%s"}, "", work).out, "first\n");
    const nlohmann::json saved = nlohmann::json::parse(world.programDir.read("settings/quillmere.json"));
    EXPECT_EQ(saved["history"]["logDateFormat"], "relative");
    std::ifstream ignore(work + "/.gitignore");
    std::stringstream written;
    written << ignore.rdbuf();
    // The newline in the typed text becomes a line break in the file, and nothing may be added
    // after the last row.
    EXPECT_EQ(written.str(), "build/\n*.o");
}

// The branch windows, from their list to their button, and one left by its
// Cancel: the list and Cancel are in the chain although the action button
// is disabled at opening.
TEST_F(Journey, BranchWindowsAreWorkedByKeys)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    // Makes feature without checking it out, so HEAD stays on main and the program itself has to
    // switch for the final check to hold.
    git.git({"branch", "feature"});
    world.useRepository();
    const auto& remove = WindowIds::DeleteBranch;
    const auto& from = WindowIds::CreateBranch;
    const auto& change = WindowIds::SwitchBranch;

    // The order of the windows matters. Creating topic moves HEAD to it, and git does not delete
    // the branch that is checked out, so the switch to feature has to come before topic is
    // deleted.
    sim::Script script;
    script.act("delete branch", menu("Branch", "Delete Branch..."))
        .waitFor("delete open", opened(remove), 5000)
        .act("to Cancel", tabTo(remove, theButton("Cancel")))
        .act("Space cancels", key(remove, RAWKEY_SPACE))
        .check("delete closed", closed(remove))

        .act("create branch from", menu("Branch", "Create Branch From..."))
        .waitFor("create from open", opened(from), 5000)
        .act("to its list", tabTo(from, aList()))
        .act("feature", downToRow(from, "feature"))
        .act("to the name", tabTo(from, aString()))
        .act("the name", typed(from, "topic"))
        .act("to Create Branch", tabTo(from, theButton("Create Branch")))
        .act("Return creates it", key(from, RAWKEY_RETURN))
        .check("create from closed", closed(from))

        .act("switch branch", menu("Branch", "Switch Branch to..."))
        .waitFor("switch open", opened(change), 5000)
        .act("to the branches", tabTo(change, aList()))
        .act("feature again", downToRow(change, "feature"))
        .act("to Switch Branch", tabTo(change, theButton("Switch Branch")))
        .act("Space switches", key(change, RAWKEY_SPACE))
        .check("switch closed", closed(change))

        .act("delete branch again", menu("Branch", "Delete Branch..."))
        .waitFor("delete open again", opened(remove), 5000)
        .act("to the local branches", tabTo(remove, aList()))
        .act("topic", downToRow(remove, "topic"))
        .act("to Delete Branch", tabTo(remove, theButton("Delete Branch")))
        .act("confirm", answer("Delete"))
        .act("Return deletes it", key(remove, RAWKEY_RETURN))
        .check("delete closed again", closed(remove))
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    EXPECT_EQ(git.gitRun({"rev-parse", "--abbrev-ref", "HEAD"}).out, "feature\n");
    // The listing is sorted by name, and topic must be gone from it.
    EXPECT_EQ(git.gitRun({"branch", "--list", "--format=%(refname:short)"}).out, "feature\nmain\n");
    // HEAD's reflog outlives the branch. It still records the move to topic, which tells a branch
    // that was made and deleted from one that was never made.
    EXPECT_NE(git.gitRun({"reflog", "-n", "20"}).out.find("topic"), std::string::npos) << "topic was made";
}

// Stash All Files with its check marks set by keys (untracked files
// included, a name of its own), then the output log saved from the main
// window by keys: its opener, its two check marks and its file pop-up.
TEST_F(Journey, StashAndTheLogsSaveAreWorkedByKeys)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    // One change to a tracked file and one untracked file; the second gets into the stash only if
    // the Include untracked mark took effect.
    git.write("a.txt", "two\n");
    git.write("loose.txt", "untracked\n");
    world.useRepository();
    // Lives until the end of the test, because the log file saved in it is read back after the
    // run.
    const TemporaryDirectory files;
    const std::string saved = files.platformPath() + "/keys.log";
    const auto& stash = WindowIds::StashAll;
    const auto& main = WindowIds::Main;
    const auto& save = WindowIds::SaveOutputLog;
    // Returns the two marks as a pair, Date and Time first, Severity second. It is called before
    // and after the flips, so the check does not depend on how the marks start.
    const auto markStates = [](Object* app) {
        Object* window = windowWithId(app, WindowIds::SaveOutputLog);
        const sim::Inspector in;
        return std::make_pair(in.get(markOf(window, "Date and Time"), MUIA_Selected) != 0,
                              in.get(markOf(window, "Severity"), MUIA_Selected) != 0);
    };
    // Carries a value from one step to a later one. The steps copy the pointer and so share one
    // pair; a pair captured by value would be a separate one in each step.
    auto marks = std::make_shared<std::pair<bool, bool>>();

    sim::Script script;
    script.act("stash all", menu("Changes", "Stash All Files..."))
        .waitFor("stash open", opened(stash), 5000)
        .act("to Include untracked", tabTo(stash, theMark("Include untracked")))
        .act("Space ticks it", key(stash, RAWKEY_SPACE))
        .act("to Custom stash name", tabTo(stash, theMark("Custom stash name")))
        .act("Space ticks that", key(stash, RAWKEY_SPACE))
        .act("to the name", tabTo(stash, aString()))
        .act("the name", typed(stash, "keyed"))
        .act("to Stash", tabTo(stash, theButton("Stash")))
        .act("Return stashes", key(stash, RAWKEY_RETURN))
        .waitFor("stash closed", closed(stash), 5000)

        .act("to the log's save", tabTo(main, theHelp("Save output log to file")))
        .act("Space opens it", key(main, RAWKEY_SPACE))
        .waitFor("save open", opened(save), 5000)
        .act("to the file pop-up", tabTo(save, [](Object*, Object* active) {
                 const sim::Inspector in;
                 // The pop-up button is an image whose parent is the Popasl object, which sets it
                 // apart from other images in the window.
                 return active && in.isA(active, MUIC_Image) && in.isA(in.parent(active), MUIC_Popasl);
             }))
        .act("Space opens the requester", key(save, RAWKEY_SPACE))
        .check("the requester is open",
               [](Object* app) {
                   Object* popasl = sim::Inspector().byClass(windowWithId(app, WindowIds::SaveOutputLog), MUIC_Popasl).front();
                   // The attribute is 1 while the requester is open. Checking it here shows that
                   // Space opened it, before the next step answers it.
                   return sim::Inspector().get(popasl, MUIA_Popasl_Active) == 1;
               })
        .act("the file chosen",
             [saved](Object* app) {
                 Object* popasl = sim::Inspector().byClass(windowWithId(app, WindowIds::SaveOutputLog), MUIC_Popasl).front();
                 return sim::Driver().answerFileRequester(popasl, saved);
             })
        .act("the marks before",
             [marks, markStates](Object* app) {
                 *marks = markStates(app);
                 return sim::Result::done();
             })
        .act("to Date and Time", tabTo(save, theMark("Date and Time")))
        .act("Space flips it", key(save, RAWKEY_SPACE))
        .act("to Severity", tabTo(save, theMark("Severity")))
        .act("Space flips that", key(save, RAWKEY_SPACE))
        .check("both flipped", [marks, markStates](Object* app) { return markStates(app) == std::make_pair(!marks->first, !marks->second); })
        .act("to Save", tabTo(save, theButton("Save")))
        .act("Return saves", key(save, RAWKEY_RETURN))
        .waitFor("save closed", closed(save), 5000)
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    // git writes On main: before a message the user gave; a stash without one would read WIP on
    // main: and show that the name was not used.
    EXPECT_EQ(git.gitRun({"stash", "list", "--format=%s"}).out, "On main: keyed\n");
    // A stash that includes untracked files has a third parent commit holding just those. Without
    // the mark ^3 would not exist, and loose.txt would not be printed.
    EXPECT_EQ(git.gitRun({"show", "--format=", "--name-only", "stash@{0}^3"}).out, "loose.txt\n") << "untracked included";
    std::ifstream log(files.file("keys.log"));
    std::stringstream written;
    written << log.rdbuf();
    EXPECT_NE(written.str().find("git stash"), std::string::npos) << written.str();
}

// The page group whose tabs include that title.
Target theTabsWith(const std::string& title)
{
    return [title](Object*, Object* active) {
        const sim::Inspector in;
        if (!active) {
            return false;
        }
        for (Object* child : in.children(active)) {
            // Stricter than theTabs: the title has to be found among the tabs too, so another page
            // group met on the way is passed over.
            if (in.isA(child, MUIC_Title) && !in.byLabel(child, title).empty()) {
                return true;
            }
        }
        return false;
    };
}

// The keys that follow change the slider's value, so it must be the active object before Right is
// sent; otherwise the key would go to another control.
Target aSlider()
{
    return [](Object*, Object* active) { return active && sim::Inspector().isA(active, MUIC_Slider); };
}

// A list other than the one showing a row with the text.
Target aListWithout(const std::string& text)
{
    return [text](Object*, Object* active) {
        if (!active || !sim::Inspector().isA(active, MUIC_List)) {
            return false;
        }
        // The columns of all rows are searched, and one hit rules the list out. The history list
        // contains bees arrive and is refused, so Tab goes on to the list of the commit's files. A
        // list without rows passes.
        for (const std::vector<std::string>& row : sim::Inspector().rows(active)) {
            for (const std::string& column : row) {
                if (holds(sim::Inspector::plainText(column), text)) {
                    return false;
                }
            }
        }
        return true;
    };
}

// Looks for an image directly inside a Popasl object, the same test that finds the file pop-up in
// the log's save window.
Target aDrawerPopUp()
{
    return [](Object*, Object* active) {
        const sim::Inspector in;
        return active && in.isA(active, MUIC_Image) && in.isA(in.parent(active), MUIC_Popasl);
    };
}

// Searches the text view of the whole main window, so the text may come from any part of it. For a
// wait, pick a text that appears only with the awaited state, as +hive does with the diff.
Check mainShows(const std::string& text)
{
    return [text](Object* app) { return holds(sim::Inspector().view(mainWindow(app)), text); };
}

// The main window by keys: the repository list shown, another repository
// chosen and switched to, a change's diff shown split, a commit of the
// history and one of its files; Settings' slider moved by Right; the
// drawer pop-ups of Add Local, Create and Clone opened, the windows left by
// Cancel.
TEST_F(Journey, TheMainWindowsViewsAndSlidersAreWorkedByKeys)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.init("other");
    git.use("other");
    git.commitFiles({{"b.txt", "bee\n"}}, "bees arrive");
    // Leaves other with one commit and one uncommitted line, so it can show both a change and a
    // history. Nothing is changed in repo, which the wait for No local changes relies on.
    git.write("b.txt", "bee\nhive\n");
    git.use("repo");
    // The entry that has the current key is the repository the program opens with. The key starts
    // on repo, and the last expectation looks for it on other.
    nlohmann::json list;
    list["repositories"] = nlohmann::json::array(
        {{{"current", ""}, {"kind", "git"}, {"name", "repo"}, {"path", git.platformPath("repo")}},
         {{"kind", "git"}, {"name", "other"}, {"path", git.platformPath("other")}}});
    world.programDir.write("settings/quillmere.repositories.json", list.dump(2));
    world.programDir.write("settings/quillmere.json", R"({"history": {"logBatchSize": 50}})");
    const auto& main = WindowIds::Main;
    const auto& settings = WindowIds::AppSettings;
    // -1 is no cycle index. The step before Space stores the real one here, and the check after it
    // compares against that.
    auto mode = std::make_shared<LONG>(-1);

    // The waits let lists and diffs fill before the next key: b.txt has to be listed before
    // downToRow looks for it, since that gives up after a fixed number of presses. The diff mode
    // is read through the active object both times, so no step between the two readings may move
    // it.
    sim::Script script;
    script.waitFor("repo", mainShows("No local changes"), 5000)
        .act("to Current Repository", tabTo(main, theButton("Current Repository")))
        .act("Space shows the list", key(main, RAWKEY_SPACE))
        .act("to the list", tabTo(main, aList()))
        .act("other", downToRow(main, "other"))
        .act("to Switch repository", tabTo(main, theButton("Switch repository")))
        .act("Space switches", key(main, RAWKEY_SPACE))
        .waitFor("other's change", mainShows("b.txt"), 5000)
        .act("to the changes", tabTo(main, aList()))
        .act("b.txt", downToRow(main, "b.txt"))
        .waitFor("its diff", mainShows("+hive"), 5000)
        .act("to the diff mode", tabTo(main, aCycle()))
        .act("the mode before",
             [mode](Object* app) {
                 *mode = static_cast<LONG>(sim::Inspector().get(activeIn(mainWindow(app)), MUIA_Cycle_Active));
                 return sim::Result::done();
             })
        .act("Space steps it", key(main, RAWKEY_SPACE))
        .check("the next mode",
               [mode](Object* app) {
                   const auto now = static_cast<LONG>(sim::Inspector().get(activeIn(mainWindow(app)), MUIA_Cycle_Active));
                   return now != *mode;
               })
        .act("to the tabs", tabTo(main, theTabsWith("History")))
        .act("the History tab", showTab(main, "History"))
        .act("to the history", tabTo(main, aList()))
        .act("the commit", downToRow(main, "bees arrive"))
        .waitFor("its files", mainShows("b.txt"), 5000)
        .act("to its files", tabTo(main, aListWithout("bees arrive")))
        .act("its file", downToRow(main, "b.txt"))
        .waitFor("the file's diff", mainShows("+bee"), 5000)

        .act("settings", menu("Settings", "Quillmere..."))
        .waitFor("settings open", opened(settings), 5000)
        .act("to the tabs", tabTo(settings, theTabs()))
        .act("the History tab", showTab(settings, "History"))
        .act("to the slider", tabTo(settings, aSlider()))
        .act("Right", key(settings, RAWKEY_RIGHT))
        .act("Shift+Right", key(settings, RAWKEY_RIGHT, Shift))
        .act("to Save", tabTo(settings, theButton("Save")))
        .act("Return saves", key(settings, RAWKEY_RETURN))
        .check("settings closed", closed(settings));
    // The three windows get the same steps. The lambda below copies id, a pointer to a WindowIds
    // object, so it stays valid after this temporary vector is gone.
    for (const auto& [item, id] : std::vector<std::pair<std::string, const AOS::Identifier*>>{
             {"Add Local Repository...", &WindowIds::AddLocalRepository},
             {"Create New Repository...", &WindowIds::CreateNewRepository},
             {"Clone Repository...", &WindowIds::CloneRepository}}) {
        script.act(item, menu("Quillmere", item))
            .waitFor(item + " open", opened(*id), 5000)
            .act("to its drawer pop-up", tabTo(*id, aDrawerPopUp()))
            .act("Space opens the requester", key(*id, RAWKEY_SPACE))
            .act("the requester cancelled",
                 [id = id](Object* app) {
                     Object* popasl = sim::Inspector().byClass(windowWithId(app, *id), MUIC_Popasl).front();
                     // Refuses the step when Space did not open the requester, so that the
                     // cancelling is tried only on one that is really open.
                     if (sim::Inspector().get(popasl, MUIA_Popasl_Active) != 1) {
                         return sim::Result::refused("no requester");
                     }
                     return sim::Driver().cancelFileRequester(popasl);
                 })
            .act("to Cancel", tabTo(*id, theButton("Cancel")))
            .act("Space closes", key(*id, RAWKEY_SPACE))
            .check(item + " closed", closed(*id));
    }
    // Added after the loop because steps run in the order they were added, and no window step can
    // follow Quit.
    script.act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const auto saved = nlohmann::json::parse(world.programDir.read("settings/quillmere.json"));
    // From the 50 written above, Right adds 1 to make 51, and Shift+Right adds a tenth of the
    // range, (100 - 20) / 10 = 8, which gives 59.
    EXPECT_EQ(saved["history"]["logBatchSize"], 59) << "one step and a tenth of 20 ... 100";
    const auto repositories = nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"));
    EXPECT_TRUE(repositories["repositories"][1].contains("current")) << repositories.dump(2);
}

// A check mark or button in the row that holds a label (a template row).
Target inRowOf(const std::string& label, ULONG mode)
{
    return [label, mode](Object*, Object* active) {
        const sim::Inspector in;
        // The check mark and the pop-up button share a row, so two things are tested: the mode
        // tells them apart, Toggle for the mark and RelVerify for the button, and the label found
        // under the same parent picks the row.
        return active && static_cast<ULONG>(in.get(active, MUIA_InputMode)) == mode &&
               !in.byLabel(in.parent(active), label).empty();
    };
}

// Add Local Repository and Create New Repository finished by keys, the
// latter with a .gitignore template chosen in its picker by keys.
TEST_F(Journey, AddLocalAndCreateWithATemplateAreFinishedByKeys)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.init("loose");
    world.useRepository();
    // Parent of the new repository, which is expected in work/fresh after the run.
    fs::create_directories(git.hostPath("work"));
    const std::string loose = git.platformPath("loose");
    const std::string parent = git.platformPath("work");
    const auto& add = WindowIds::AddLocalRepository;
    const auto& create = WindowIds::CreateNewRepository;
    const auto& picker = WindowIds::SelectGitIgnoreTemplate;

    // The picker is a second window opened from the create window. Keys are sent to picker until
    // it closes and then to create again, which stays open meanwhile. The template is taken before
    // Create Repository is pressed, so that the new repository gets its .gitignore.
    sim::Script script;
    script.act("add local", menu("Quillmere", "Add Local Repository..."))
        .waitFor("add open", opened(add), 5000)
        .act("to the path", tabTo(add, aString()))
        .act("the path", typed(add, loose))
        .act("to Add Repository", tabTo(add, theButton("Add Repository")))
        .act("Return adds it", key(add, RAWKEY_RETURN))
        .check("add closed", closed(add))

        .act("create", menu("Quillmere", "Create New Repository..."))
        .waitFor("create open", opened(create), 5000)
        .act("to the name", tabTo(create, theField("Name")))
        .act("the name", typed(create, "fresh"))
        .act("to the parent", tabTo(create, theField("Local path")))
        .act("the parent", typed(create, parent))
        .act("to the .gitignore mark", tabTo(create, inRowOf(".gitignore template", MUIV_InputMode_Toggle)))
        .act("Space ticks it", key(create, RAWKEY_SPACE))
        .act("to its pop-up", tabTo(create, inRowOf(".gitignore template", MUIV_InputMode_RelVerify)))
        .act("Space opens the picker", key(create, RAWKEY_SPACE))
        .waitFor("picker open", opened(picker), 5000)
        .act("to the filter", tabTo(picker, aString()))
        .act("the filter", typed(picker, "CMake"))
        .act("to the names", tabTo(picker, aList()))
        .act("CMake", downToRow(picker, "CMake"))
        .act("to Ok", tabTo(picker, theButton("Ok")))
        .act("Return takes it", key(picker, RAWKEY_RETURN))
        .check("picker closed", closed(picker))
        .act("to Create Repository", tabTo(create, theButton("Create Repository")))
        .act("Return creates it", key(create, RAWKEY_RETURN))
        .waitFor("create closed", closed(create), 5000)
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const auto list = nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"));
    // Searches the whole dumped list, so the name may stand in any entry, also as part of a path.
    EXPECT_NE(list.dump().find("loose"), std::string::npos) << list.dump(2);
    EXPECT_NE(list.dump().find("fresh"), std::string::npos) << list.dump(2);
    std::ifstream ignore(git.hostPath("work/fresh/.gitignore"));
    std::stringstream written;
    written << ignore.rdbuf();
    // The template's full text is not compared; the word CMake is enough to show that the chosen
    // template reached the new repository.
    EXPECT_NE(written.str().find("CMake"), std::string::npos) << written.str();
}

}  // namespace keyboard_journey
