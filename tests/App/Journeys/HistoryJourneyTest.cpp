/*
 * Drives the whole program through one scripted session: it pages a 120-commit history to its end,
 * opens one commit and one of its files, then finds and reads a help text. The helpers find
 * objects by label, class or row text, and the script's steps act on them or check what they show.
 * The script is built first and runs in one go, so its lambdas look objects up at the moment their
 * step runs. Each step relies on the state left by the one before, so their order matters.
 * Failures are gathered from the run's result at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Journey.hpp"

// The history read through the whole program, then git's help through the
// Help menu, against real git and the help texts beside the program.
namespace {

using namespace journey;

// The side bar's page group whose tab shows the title.
Object* tabsShowing(Object* app, const std::string& tab)
{
    const sim::Inspector in;
    for (Object* text : in.byLabel(mainWindow(app), tab)) {
        Object* title = in.parent(text);
        // The same text may stand elsewhere in the window, so only a label directly inside a title
        // row counts. That row's parent also holds the pages.
        if (in.isA(title, MUIC_Title)) {
            return in.parent(title);
        }
    }
    return nullptr;
}

// The commit list: the list on the History tab's page.
Object* commitList(Object* app)
{
    const sim::Inspector in;
    Object* pages = tabsShowing(app, "History");
    // Takes the group's last child, so History must stay the last tab, and its page must hold a
    // list for front() to be valid.
    return pages ? in.byClass(in.children(pages).back(), MUIC_List).front() : nullptr;
}

// The visible list of the window one of whose rows shows the text in that
// column.
Object* listShowing(Object* window, const std::string& text, std::size_t column)
{
    const sim::Inspector in;
    for (Object* list : in.byClass(window, MUIC_List)) {
        // A list on a hidden page can hold the same text, and picking a row there would not be
        // what a user does.
        if (!in.visible(list)) {
            continue;
        }
        for (const std::string& row : plainRows(list, column)) {
            if (row == text) {
                return list;
            }
        }
    }
    return nullptr;
}

// Selects the first row whose whole cell equals the text, by its index from zero. A missing row
// becomes a refused step.
sim::Result pick(Object* list, const std::string& text, std::size_t column)
{
    const std::vector<std::string> rows = plainRows(list, column);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == text) {
            return sim::Driver().select(list, static_cast<LONG>(i));
        }
    }
    return sim::Result::refused("no row " + text);
}

// The subject of each commit row (its first line).
std::vector<std::string> subjects(Object* app)
{
    std::vector<std::string> shown;
    for (const std::string& row : plainRows(commitList(app))) {
        // With no line break find gives npos, and substr then keeps the whole row.
        shown.push_back(row.substr(0, row.find('\n')));
    }
    return shown;
}

std::string numbered(int number)
{
    return "commit " + std::to_string(number);
}

TEST_F(Journey, HistoryTabPagesACommitAndAFileThenGitHelp)
{
    world.git.init();
    // 120 commits make two full pages of 50 and a short one of 20, so the list grows 50, 100, 120
    // and then stays.
    world.git.importCommits(120);
    world.useRepository();
    // A help text of the test's own in place of those laid beside the
    // program (removing the link to their drawer, when there is one).
    fs::remove(fs::path(world.programDir.path()) / "git.help");
    // Had the link stayed, the write below would go through it into the shared drawer.
    world.programDir.makeDirectory("git.help");
    world.programDir.write("git.help/git-log.txt", "git-log(1)\n==========\n\nNAME\n----\ngit-log - Show commit logs\n\n"
                                                   "DESCRIPTION\n-----------\nShows the commit logs.\n");
    // "commit 100" changed c.txt from 99 to 100.
    const std::string hash = world.git.gitRun({"rev-parse", "HEAD~20"}).out.substr(0, 40);
    // HEAD is commit 120, so HEAD~20 is commit 100. The date is asked for in local time, the form
    // the details are compared with.
    std::string date = world.git.gitRun({"log", "-1", "--format=%ad", "--date=local", hash}).out;
    ASSERT_EQ(hash.size(), 40u);
    // pop_back, which drops git's trailing newline, is undefined on an empty string.
    ASSERT_FALSE(date.empty());
    date.pop_back();

    const auto rowsAre = [](std::size_t count) {
        return [count](Object* app) {
            const std::vector<std::string> shown = subjects(app);
            // Newest first: 50 rows run from commit 120 down to 121 - 50 = 71, and 120 rows down
            // to commit 1. The size is compared first, so front() and back() never meet an empty
            // list.
            return shown.size() == count && shown.front() == numbered(120) &&
                   shown.back() == numbered(121 - static_cast<int>(count));
        };
    };
    const auto viewHolds = [](const std::vector<std::string>& lines) {
        // The lines are captured by copy because the check runs long after viewHolds has returned.
        return [lines](Object* app) {
            const std::string view = sim::Inspector().view(mainWindow(app));
            for (const std::string& line : lines) {
                // The indent and both line breaks make this a whole-line match, so "commit 10"
                // would not be found in "commit 100". The order of the lines is not checked.
                if (!holds(view, "\n  " + line + "\n")) {
                    return false;
                }
            }
            return true;
        };
    };
    const auto help = [](Object* app) { return openWindow(app, "Git Help"); };

    sim::Script script;
    script.act("history tab", [](Object* app) { return sim::Driver().clickTab(tabsShowing(app, "History"), 2); })
        .check("the commit list shows", [](Object* app) { return sim::Inspector().visible(commitList(app)); })
        .check("no commit selected", viewHolds({"No commit selected."}))
        .check("the first page", rowsAre(50))
        .act("scroll", [](Object* app) { return sim::Driver().scrollToEnd(commitList(app)); })
        .check("the second page", rowsAre(100))
        .act("scroll", [](Object* app) { return sim::Driver().scrollToEnd(commitList(app)); })
        .check("the whole history", rowsAre(120))
        .act("scroll", [](Object* app) { return sim::Driver().scrollToEnd(commitList(app)); })
        .check("nothing more", rowsAre(120))
        .act("pick commit 100",
             [](Object* app) {
                 // pick() compares whole cells, and a commit's cell has more than its subject, so
                 // the row is sought among the first lines instead.
                 const std::vector<std::string> shown = subjects(app);
                 for (std::size_t i = 0; i < shown.size(); ++i) {
                     if (shown[i] == numbered(100)) {
                         return sim::Driver().select(commitList(app), static_cast<LONG>(i));
                     }
                 }
                 return sim::Result::refused("no commit 100");
             })
        .check("the commit's subject, details and files",
               viewHolds({numbered(100), "Fixture Author " + hash + " " + date, "M | c.txt"}))
        .check("no file selected yet", viewHolds({"No file selected."}))
        .act("pick c.txt", [](Object* app) { return pick(listShowing(mainWindow(app), "c.txt", 1), "c.txt", 1); })
        .check("the file's change", viewHolds({"c.txt", "1 |  | -99", " | 1 | +100"}))
        // Help -> Git Help.
        .act("git help", [](Object* app) { return sim::Driver().chooseMenu(app, {"Help", "Git Help"}); })
        .check("git's commands under their headings",
               [help](Object* app) {
                   Object* window = help(app);
                   if (!window) {
                       return false;
                   }
                   const std::vector<std::string> rows = plainRows(sim::Inspector().byClass(window, MUIC_List).front());
                   // The first row must be a heading, and "log" must be a row of its own in a
                   // visible list.
                   return !rows.empty() && rows.front() == "Main Porcelain Commands" &&
                          listShowing(window, "log", 0) != nullptr;
               })
        .act("search log",
             [help](Object* app) {
                 Object* window = help(app);
                 return window ? sim::Driver().setText(sim::Inspector().byClass(window, MUIC_String).front(), "log")
                               : sim::Result::refused("no help window");
             })
        .act("pick log",
             [help](Object* app) {
                 Object* window = help(app);
                 // The exact match keeps a longer name containing "log" from being picked.
                 return window ? pick(sim::Inspector().byClass(window, MUIC_List).front(), "log", 0)
                               : sim::Result::refused("no help window");
             })
        .check("the help text",
               [help](Object* app) {
                   Object* window = help(app);
                   // Without a window the view is empty, so the check fails instead of reading a
                   // null object.
                   const std::string view = window ? sim::Inspector().view(window) : "";
                   // The summary must stand on its own line, without the "git-log - " that
                   // precedes it in the text written above.
                   return holds(view, "\n  Show commit logs\n") && holds(view, "Shows the commit logs.");
               })
        .act("close help", [help](Object* app) { return sim::Driver().closeWindow(help(app)); })
        .check("help closed", [help](Object* app) { return help(app) == nullptr; })
        .act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
}

}  // namespace
