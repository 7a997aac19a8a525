/*
 * Runs the program against prepared repositories and compares three records of each session: views
 * printed during the run, the requesters it raised, and the state left on disk. Steps come either
 * from parsed script text or from functions that receive the application object, and both are
 * joined into one script. A view step prints the window under a marker, and after the run the test
 * cuts that part out of the standard output by the same marker. Answers to requesters are queued
 * before the action that raises them. Variables captured by reference in steps must live until the
 * run has returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <dos/dos.h>
#include <libraries/mui.h>
#include <standin/drawers.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"
#include "support/SavedLogLines.hpp"
#include "support/TemporaryDirectory.hpp"

// Whole-program journeys: commit and undo, saving the output log with the
// quit guard in the way, and the page of a clean working tree.
namespace {

using namespace journey;

// Text of the refusal requester; the line break is part of what the report prints.
const std::string BusyText = "Can't quit now!\nSome asl popups are opened!";

sim::Script steps(const std::string& lines)
{
    return sim::parseScript(lines);
}

std::function<sim::Result(Object*)> view(const std::string& marker)
{
    // The marker is copied into the step and should be unique within a test, as the checks find
    // the view again by it.
    return [marker](Object* app) { return printView(app, marker); };
}

// Rows of the output log that hold the text (as plain text).
int logRowsHolding(Object* app, const std::string& part)
{
    const sim::Inspector in;
    int count = 0;
    // Taking the front element requires that the output log object exists; there is no fallback
    // for an empty result.
    for (const std::vector<std::string>& row : in.rows(in.byUserData(app, WindowIds::OutputLog.id).front())) {
        std::string text;
        for (const std::string& column : row) {
            // The columns are joined without a separator and turned into plain text afterwards, so
            // a match may run across a column border.
            text += column;
        }
        // A row counts once, however often it holds the text.
        count += holds(sim::Inspector::plainText(text), part) ? 1 : 0;
    }
    return count;
}

TEST_F(Journey, CommitAndUndo)
{
    GitFixture& git = world.git;
    git.init();
    // Kept to prove at the end that the undo moved the branch back to exactly this commit.
    const std::string first = git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.makeBareRemote();
    // With -u, main tracks origin/main, which lets the program tell how many commits are waiting
    // to be pushed.
    git.git({"push", "-q", "-u", "origin", "main"});
    // One changed file, one new file to be staged, and one new file that stays untracked
    // throughout.
    git.write("a.txt", "one\ntwo\n");
    git.write("b.txt", "new\n");
    git.write("c.txt", "left alone\n");
    world.useRepository();

    const std::string message = "Change a and add b";
    // Filled in by a step during the run and read by a later one, so the steps hold it by
    // reference. The starting value can never equal a count, so a skipped counting step would not
    // go unnoticed.
    int commandsBeforeNo = -1;
    sim::Script script;
    // The first click on the commit button comes with staged files but no message. "Ok" answers
    // the resulting requester, and the log must then show no commit command.
    script
        .append(steps("select \"Changes\" \"a.txt\"\n"
                      "click \"Stage\"\n"
                      "select \"Changes\" \"b.txt\"\n"
                      "click \"Stage\"\n"
                      "answer \"Ok\"\n"
                      "click \"Commit to main\"\n"))
        .check("no commit without a message", [](Object* app) { return logRowsHolding(app, " commit -F ") == 0; })
        .append(steps("type \"Commit Message\" \"" + message + "\"\n"
                      "click \"Commit to main\"\n"))
        .act("view", view("view committed"))
        .append(steps("answer \"Yes\"\n"
                      "click \"Undo\"\n"))
        .act("view", view("view undone"))
        .act("count commands",
             [&commandsBeforeNo](Object* app) {
                 // Taken directly before the declined undo, so that comparing the count afterwards
                 // shows whether "No" still started a git command.
                 commandsBeforeNo = logRowsHolding(app, "> git ");
                 return sim::Result::done();
             })
        .append(steps("answer \"No\"\n"
                      "menu \"Repository\" \"Undo Last Commit\"\n"))
        .check("no git command after No",
               [&commandsBeforeNo](Object* app) { return logRowsHolding(app, "> git ") == commandsBeforeNo; })
        // The branch is back at its only commit: nothing is left to undo.
        .append(steps("answer \"Yes\"\n"
                      "answer \"Ok\"\n"
                      "menu \"Repository\" \"Undo Last Commit\"\n"))
        .act("view", view("view nothing to undo"))
        .act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;

    const std::string committed = viewAfter(out, "view committed");
    // Nothing is staged after the commit, so the button is disabled although c.txt is still
    // listed.
    EXPECT_TRUE(holds(committed, "Commit to main (disabled)")) << committed;
    EXPECT_TRUE(holds(committed, "? | c.txt")) << committed;
    EXPECT_FALSE(holds(committed, "| a.txt")) << committed;
    EXPECT_FALSE(holds(committed, "| b.txt")) << committed;
    EXPECT_TRUE(holds(committed, "Committed ")) << committed;
    EXPECT_TRUE(holds(committed, message)) << committed;
    // One commit ahead of the remote: the new one.
    EXPECT_EQ(lineAfter(committed, "Push", 1), "1") << committed;

    const std::string undone = viewAfter(out, "view undone");
    // Undoing puts the message back into its field, ready for another commit.
    EXPECT_TRUE(holds(undone, "[" + message + "]")) << undone;
    // Matching the block as a whole shows that both files are under the staged heading, with
    // nothing between them and the next heading.
    EXPECT_TRUE(holds(undone, "| Staged Changes\n  M | a.txt\n  A | b.txt\n   | Changes\n")) << undone;
    EXPECT_FALSE(holds(undone, "Committed ")) << undone;

    // The failed undo changed nothing: the message stays, and so do the
    // staged changes.
    EXPECT_TRUE(holds(viewAfter(out, "view nothing to undo"), "[" + message + "]")) << out;
    EXPECT_EQ(git.head(), first);
    // In the porcelain format the first column is the index: a.txt and b.txt are staged with no
    // further changes, and c.txt is untracked.
    EXPECT_EQ(git.git({"status", "--porcelain"}), "M  a.txt\nA  b.txt\n?? c.txt\n");

    const std::string missing = "requester: Missing (or empty) commit message!\n";
    // "\033l" is MUI's code for left alignment; the report prints the requester text with its
    // codes intact.
    const std::string question = "requester: \033lAre you sure to undo last commit?\n";
    // The question comes three times, answered Yes, No and Yes. Only the last attempt fails,
    // because the branch's only commit has no parent to go back to.
    EXPECT_TRUE(holds(out, missing + question + question + question + "requester: Undo last commit failed!\n"))
        << out;
}

// A message with a subject, a blank line and a body, typed with Return as
// a person types it: git keeps it as typed.
TEST_F(Journey, CommitMessageWithABody)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.write("a.txt", "one\ntwo\n");
    world.useRepository();

    // The blank line and the two leading blanks are the parts most easily lost on the way through
    // the editor and git.
    const std::string message = "Subject line\n\nBody text, first line\n  second line indented";
    sim::Script script;
    // The "key" steps stand where the message has its line breaks: two between subject and body,
    // one before the indented line. That last one passes a second value as well.
    script
        .append(steps("select \"Changes\" \"a.txt\"\n"
                      "click \"Stage\"\n"
                      "type \"Commit Message\" \"Subject line\"\n"
                      "key \"Quillmere\" 0x44\n"
                      "key \"Quillmere\" 0x43\n"
                      "keys \"Quillmere\" \"Body text, first line\"\n"
                      "key \"Quillmere\" 0x44 0x01\n"
                      "keys \"Quillmere\" \"  second line indented\"\n"))
        .act("view", view("view typed"))
        .append(steps("click \"Commit to main\"\n"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    // Each line of the editor appears in its own brackets, so the blank line is seen as "[]" and
    // the indentation stays countable.
    EXPECT_TRUE(holds(viewAfter(run.standardOutput, "view typed"),
                      "  [Subject line]\n  []\n  [Body text, first line]\n  [  second line indented]\n"))
        << run.standardOutput;
    // The raw body ends with a line break of its own and git log adds another after the entry,
    // hence two.
    EXPECT_EQ(git.gitRun({"log", "-1", "--format=%B"}).out, message + "\n\n");
}

Object* saveWindow(Object* app)
{
    return sim::Inspector().window(app, WindowIds::SaveOutputLog.id);
}

Object* savePopasl(Object* app)
{
    const std::vector<Object*> found = sim::Inspector().byClass(saveWindow(app), MUIC_Popasl);
    // Null when the window holds no such object, so callers get a plain pointer to pass on.
    return found.empty() ? nullptr : found.front();
}

// The output log's save button, known by its help text.
Object* saveLogButton(Object* app)
{
    const sim::Inspector in;
    const std::vector<Object*> found = in.find(mainWindow(app), [&in](Object* obj) {
        // Objects without help text give null here, which must be tested before a string is built
        // from it.
        const char* help = reinterpret_cast<const char*>(in.get(obj, MUIA_ShortHelp));
        return help && std::string(help) == "Save output log to file";
    });
    return found.empty() ? nullptr : found.front();
}

TEST_F(Journey, SaveTheOutputLogWhileTheQuitGuardHolds)
{
    GitFixture& git = world.git;
    const std::string remote = repositoryWithRemote();
    // A commit pushed from a second clone puts the remote ahead of "repo", so that the fetch has
    // something to report. Switching back matters, since later git calls and the program work on
    // the repository in use.
    git.use("other");
    git.commitFiles({{"b.txt", "from the other clone\n"}}, "other");
    git.git({"push", "-q", "origin", "main"});
    git.use("repo");
    // Declared before the run and still alive after it, because the saved file is read at the end.
    const TemporaryDirectory files;
    const std::string file = files.platformPath() + "/fetch.log";

    using Quit = std::function<sim::Result(Object*)>;
    // Each way of quitting is paired with the name used in its step labels, and all of them must
    // meet the same refusal.
    const std::vector<std::pair<std::string, Quit>> quits = {
        {"menu", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); }},
        {"close gadget", [](Object* app) { return sim::Driver().closeWindow(mainWindow(app)); }},
        {"Ctrl-C",
         [](Object*) {
             sim::Driver().sendBreak(SIGBREAKF_CTRL_C);
             return sim::Result::done();
         }},
    };

    sim::Script script;
    // The file requester is opened last and left unanswered, which is the state that makes the
    // program refuse to quit in the loop below.
    script.append(steps("click \"Fetch origin\"\n"))
        .act("save button", [](Object* app) { return sim::Driver().click(saveLogButton(app)); })
        .check("window open",
               [](Object* app) { return sim::Inspector().get(saveWindow(app), MUIA_Window_Open) == 1; })
        .act("file requester", [](Object* app) { return sim::Driver().openFileRequester(savePopasl(app)); });
    // Each round's step copies the current value, so the waits expect 1, 2 and 3 requesters in
    // total. Waiting for each refusal keeps one attempt from running into the next.
    std::size_t refusals = 0;
    for (const auto& [name, quit] : quits) {
        ++refusals;
        script
            .act("answer",
                 [](Object*) {
                     sim::Driver().answerRequester("Ok");
                     return sim::Result::done();
                 })
            .act("quit by " + name, quit)
            .waitFor("refused " + name,
                     [refusals](Object*) { return sim::Inspector().requesters().size() == refusals; }, 5000);
    }
    // Answering the file requester ends the state that blocked quitting. The save can then finish,
    // and the final "Quit" is expected to succeed.
    script
        .act("still running",
             [](Object*) {
                 std::cout << "still running" << std::endl;
                 return sim::Result::done();
             })
        .act("choose the name", [file](Object* app) { return sim::Driver().answerFileRequester(savePopasl(app), file); })
        .act("save",
             [](Object* app) { return sim::Driver().click(sim::Inspector().byLabel(saveWindow(app), "Save").front()); })
        .check("window closed",
               [](Object* app) { return sim::Inspector().get(saveWindow(app), MUIA_Window_Open) == 0; })
        .act("requesters", ProgramReport::requesters)
        .append(steps("menu \"Quillmere\" \"Quit\"\n"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    EXPECT_TRUE(holds(out, "still running\n")) << out;
    const std::string busy = "requester: " + BusyText + "\n";
    // The three refusals must follow one another directly, with no other requester in between.
    EXPECT_TRUE(holds(out, busy + busy + busy)) << out;
    EXPECT_TRUE(holds(out, "Application finished!\n"));

    // Stops the test here if nothing was saved, as everything below reads the file.
    ASSERT_TRUE(std::filesystem::exists(files.file("fetch.log")));
    const std::string text = files.read("fetch.log");
    // The saved log is plain text: the escape codes used for display must not reach the file.
    EXPECT_EQ(text.find('\033'), std::string::npos) << text;
    const std::vector<std::string> lines = textLines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(savedAs(lines.front(), true, "|info| Log level: Info")) << text;
    // The fetch's command line, then what git answered: a logged text of
    // two lines, the second written bare.
    std::size_t fetch = 0;
    // Without a match the index ends at the number of lines, which the assertion below then
    // rejects.
    while (fetch < lines.size() && !savedAs(lines[fetch], true, "|info| git fetch")) {
        ++fetch;
    }
    // Guards both reads that follow: with 5 lines, the command may be at index 2 at most.
    ASSERT_LT(fetch + 2, lines.size()) << text;
    // Git prints the remote's address without its ".git" ending, so the last four characters are
    // cut off: "x.git" is shown as "x".
    EXPECT_TRUE(savedAs(lines[fetch + 1], true, "|info| From " + remote.substr(0, remote.size() - 4))) << text;
    // This line is the second of a two-line log text and has no prefix, so only its ending is
    // compared.
    EXPECT_TRUE(lines[fetch + 2].ends_with(" main       -> origin/main")) << text;
}

TEST_F(Journey, ACleanWorkingTreeShowsTheNoLocalChangesPage)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.git({"remote", "add", "origin", "git@github.com:owner/proj.git"});
    world.addStub("myeditor");
    world.writeExternalSettings("cli", "myeditor");
    world.useRepository();
    // The record of opened drawers is shared beyond this test, so it is cleared first, switched to
    // recording only, and cleared again after the run.
    standin::drawers::reset();
    standin::drawers::recordOnly();

    // A lambda cannot capture a member by its name, so this local reference is what the waiting
    // step holds.
    const ProgramWorld& w = world;
    sim::Script script;
    script.act("view", view("view clean"))
        .act("stash outside the program",
             [&git](Object*) {
                 // Changing and then stashing the file leaves the working tree clean again, but
                 // with one stash to be offered on the page.
                 git.write("a.txt", "stashed\n");
                 git.git({"stash", "-q"});
                 return sim::Result::done();
             })
        .append(steps("click \"Refresh\"\n"))
        .act("view", view("view stashed"))
        .append(steps("click \"View Stash\"\n"))
        .check("the Stash tab is up",
               [](Object* app) { return sim::Inspector().get(leftTabs(app), MUIA_Group_ActivePage) == 1; })
        .append(steps("tab \"Changes\"\n"
                      "click \"Open in Editor\"\n"))
        .waitFor("the editor started", [&w](Object*) { return w.stubRan("myeditor"); }, 5000)
        .append(steps("click \"Show in Ambient\"\n"
                      "click \"View on GitHub\"\n"))
        .act("drawers",
             [](Object*) {
                 // Printed while the program runs, because the reset after the run empties the
                 // record.
                 for (const std::string& drawer : standin::drawers::openedDrawers()) {
                     std::cout << "drawer: " << drawer << std::endl;
                 }
                 return sim::Result::done();
             })
        .act("addresses", ProgramReport::openedAddresses)
        .act("change a file",
             [&git](Object*) {
                 git.write("a.txt", "changed\n");
                 return sim::Result::done();
             })
        .append(steps("click \"Refresh\"\n"))
        .act("view", view("view changed"));
    const sim::ProgramResult run = world.run(std::move(script));
    standin::drawers::reset();

    expectClean(run);
    const std::string& out = run.standardOutput;
    const std::string clean = viewAfter(out, "view clean");
    EXPECT_TRUE(holds(clean, "No local changes")) << clean;
    EXPECT_TRUE(holds(clean, "Open the repository page on GitHub in browser")) << clean;
    EXPECT_TRUE(holds(clean, "View on GitHub")) << clean;
    // Before anything is stashed, the page must not offer a stash.
    EXPECT_FALSE(holds(clean, "View your stashed changes")) << clean;

    const std::string stashed = viewAfter(out, "view stashed");
    EXPECT_TRUE(holds(stashed, "You have 1 change(s) in progress that you have not yet committed.")) << stashed;

    // The whole record is compared: the editor gets the repository's path and nothing else.
    EXPECT_EQ(world.stubRecord("myeditor"), std::vector<std::string>{git.repoPath()});
    EXPECT_TRUE(holds(out, "drawer: " + git.repoPath() + "\n")) << out;
    EXPECT_TRUE(holds(out, "url: https://github.com/owner/proj\n")) << out;

    const std::string changed = viewAfter(out, "view changed");
    EXPECT_FALSE(holds(changed, "No local changes")) << changed;
    EXPECT_TRUE(holds(changed, "M | a.txt")) << changed;
}

// A repository whose status cannot be read (moved away, or a drawer
// without .git) shows the reason where the clean-tree page would be, and
// nothing can be committed.
TEST_F(Journey, AStatusThatCannotBeReadIsShownAsSuch)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.write("a.txt", "two\n");
    // Staged so that the first view has an enabled commit button; the later views then show that
    // it becomes disabled.
    git.git({"add", "a.txt"});
    world.useRepository();
    const std::string repo = git.repoPath();

    sim::Script script;
    script.act("view", view("view staged"))
        .act("move the repository away",
             [repo](Object*) {
                 fs::rename(repo, repo + ".moved");
                 return sim::Result::done();
             })
        .append(steps("click \"Refresh\"\n"))
        .act("view", view("view moved"))
        .act("back, without .git",
             [repo](Object*) {
                 // The drawer returns before its .git is removed, so the second failure differs
                 // from the first: the path exists but is no longer a repository.
                 fs::rename(repo + ".moved", repo);
                 fs::remove_all(repo + "/.git");
                 return sim::Result::done();
             })
        .append(steps("click \"Refresh\"\n"))
        .act("view", view("view no git"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    const std::string staged = viewAfter(out, "view staged");
    // The line break directly after the branch name excludes the form that ends in "(disabled)".
    EXPECT_TRUE(holds(staged, "Commit to main\n")) << staged;

    for (const char* marker : {"view moved", "view no git"}) {
        const std::string shown = viewAfter(out, marker);
        EXPECT_TRUE(holds(shown, "The status could not be read: ")) << shown;
        EXPECT_FALSE(holds(shown, "No local changes")) << shown;
        EXPECT_FALSE(holds(shown, "There are no uncommitted changes")) << shown;
        // With no status there is no branch name either, so the button shows "--".
        EXPECT_TRUE(holds(shown, "Commit to -- (disabled)")) << shown;
    }
    // Only here is the reason itself checked: it must be git's own message, passed on to the user.
    EXPECT_TRUE(holds(viewAfter(out, "view no git"), "The status could not be read: fatal: not a git repository"))
        << out;
}

}  // namespace
