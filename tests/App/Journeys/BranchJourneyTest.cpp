/*
 * Drives the Branch menu and the repository scan through one scripted run of the program and
 * compares what the windows show with what git reports. Small helpers build closures, either
 * actions that yield a sim::Result or checks that yield a bool, and these look their windows up
 * when a step runs, not while the script is being built. The test prepares the repositories,
 * queues steps that rely on the state left by earlier ones, and runs the script once. Afterwards
 * it examines the program's output, the stored repository list and the branches that remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// The Branch menu's windows and the scan window, used through the whole
// program against real git.
namespace {

using namespace journey;

using Action = std::function<sim::Result(Object*)>;
using Check = std::function<bool(Object*)>;

// Title and item are captured by value because the closure runs long after this call has returned;
// references to the callers' temporary strings would dangle by then.
Action menu(const std::string& title, const std::string& item)
{
    return [title, item](Object* app) { return sim::Driver().chooseMenu(app, {title, item}); };
}

// An action on the open window of that title; refused when none is open.
Action inWindow(const std::string& title, const std::function<sim::Result(Object*)>& action)
{
    return [title, action](Object* app) {
        // The window is looked up afresh each time the action runs, so the wrapped action gets a
        // non-null window, and a missing one is reported by its title.
        Object* window = openWindow(app, title);
        return window ? action(window) : sim::Result::refused("no open window " + title);
    };
}

// The label is looked up inside the titled window, not in the whole application.
Action clickIn(const std::string& title, const std::string& button)
{
    return inWindow(title, [button](Object* window) { return sim::Driver().click(buttonIn(window, button)); });
}

Action typeIn(const std::string& title, const std::string& text)
{
    return inWindow(title, [text](Object* window) {
        // Sets the first string object of the window. There must be at least one, since front() on
        // an empty vector is undefined.
        return sim::Driver().setText(sim::Inspector().byClass(window, MUIC_String).front(), text);
    });
}

// Takes the first list below the given object, which may be a window or a group. The caller must
// know that one exists, because front() needs a non-empty result.
Object* listIn(Object* window)
{
    return sim::Inspector().byClass(window, MUIC_List).front();
}

// Picks the row that shows exactly this text.
Action pickIn(const std::string& title, const std::string& row)
{
    return inWindow(title, [row](Object* window) {
        const std::vector<std::string> rows = plainRows(listIn(window));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The whole row has to match, marks included: "main" does not match "origin/main
            // [remote branch]". The position is counted from 0, so with the four rows of the first
            // switch below, "origin/topic [remote branch]" selects entry 3. Of equal rows the
            // first is taken.
            if (rows[i] == row) {
                return sim::Driver().select(listIn(window), static_cast<LONG>(i));
            }
        }
        return sim::Result::refused("no row " + row);
    });
}

// Order and number of rows count as well, so one extra row fails the check. A window that is not
// open gives false.
Check rowsIn(const std::string& title, const std::vector<std::string>& rows)
{
    return [title, rows](Object* app) {
        Object* window = openWindow(app, title);
        return window != nullptr && plainRows(listIn(window)) == rows;
    };
}

// Also true for a window that was never opened, so it proves something only after a step that
// needed the window open, such as clickIn.
Check closed(const std::string& title)
{
    return [title](Object* app) { return openWindow(app, title) == nullptr; };
}

// The status bar's branch field and the toolbar's branch button both show
// the branch.
Check branchShown(const std::string& branch, const std::string& statusField)
{
    // The two texts are passed separately because they differ: for a branch with an upstream the
    // button reads "topic" while the status bar reads "topic...origin/topic".
    return [branch, statusField](Object* app) {
        const sim::Inspector in;
        Object* bar = in.byUserData(mainWindow(app), WindowIds::StatusBar.id).front();
        bool inStatusBar = false;
        for (Object* text : in.byClass(bar, MUIC_Text)) {
            // A match in one visible text object of the bar is enough, so the check does not
            // depend on which field comes first.
            inStatusBar = inStatusBar || (in.visible(text) && sim::Inspector::plainText(in.text(text)) == statusField);
        }
        return inStatusBar && lineAfter(in.view(mainWindow(app)), "Current Branch", 0) == branch;
    };
}

// The repository list of the side bar: beside its "Switch repository" button.
Object* repositoryList(Object* app)
{
    const sim::Inspector in;
    // Gives null while no such button is found, so callers must test the result. The list is
    // searched from the button's parent, which ties the two to the same group.
    Object* button = buttonShowing(app, "Switch repository");
    return button ? listIn(in.parent(button)) : nullptr;
}

TEST_F(Journey, BranchMenuCreatesRenamesSwitchesAndDeletesThenAScanAddsARepository)
{
    // main on a bare remote that also holds topic, which has no local
    // branch; beside the repository, another one to be found by the scan.
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.makeBareRemote("repo.remote.git");
    // Pushes the same commit under two names, so topic exists on the remote only.
    git.git({"push", "-q", "origin", "main:main", "main:topic"});
    git.git({"fetch", "-q", "origin"});
    git.init("other");
    // Goes back to repo after other was made, so that useRepository and the git checks below
    // concern repo.
    git.use("repo");
    world.useRepository();
    const std::string drawer = git.platformPath("");
    // Serves twice: as the row the scan has to show and as the path expected in the list file.
    const std::string found = git.platformPath("other");

    const auto gitSays = [&git](const std::vector<std::string>& arguments, const std::string& out) {
        // The output must match exactly, so expected texts carry git's closing newline. The
        // fixture is held by reference and outlives the run, while the arguments are copied into
        // the closure.
        return [&git, arguments, out](Object*) { return git.gitRun(arguments).out == out; };
    };
    const auto head = [gitSays](const std::string& branch) {
        // For "topic" the expected output is "topic" and a newline. On a detached HEAD git prints
        // "HEAD" instead, so the check would fail.
        return gitSays({"rev-parse", "--abbrev-ref", "HEAD"}, branch + "\n");
    };
    const auto answer = [](const std::string& label) {
        return [label](Object*) {
            // The reply is handed over before the click that raises the requester, which is why
            // each answer step stands ahead of its click. The step itself reports done whether or
            // not a requester follows.
            sim::Driver().answerRequester(label);
            return sim::Result::done();
        };
    };

    // HEAD moves from main to feature, to renamed and then to topic. Steps cannot be reordered
    // freely: the rows expected in the lists depend on which branch is current and which ones
    // exist at that point.
    sim::Script script;
    script.check("main shown", branchShown("main", "main [local branch]"))
        // Create: the new branch is checked out.
        .act("create", menu("Branch", "Create Branch..."))
        .act("name", typeIn("Create Branch...", "feature"))
        .act("create it", clickIn("Create Branch...", "Create Branch"))
        .check("create closed", closed("Create Branch..."))
        .check("git: on feature", head("feature"))
        .check("feature shown", branchShown("feature", "feature [local branch]"))
        // Rename: the field holds the current branch.
        .act("rename", menu("Branch", "Rename Branch..."))
        .check("field holds feature",
               [](Object* app) {
                   Object* window = openWindow(app, "Rename Branch...");
                   const sim::Inspector in;
                   // The null test comes first, so a closed window fails the check without being
                   // searched.
                   return window && in.text(in.byClass(window, MUIC_String).front()) == "feature";
               })
        .act("new name", typeIn("Rename Branch...", "renamed"))
        .act("rename it", clickIn("Rename Branch...", "Rename Branch"))
        .check("rename closed", closed("Rename Branch..."))
        .check("git: on renamed", head("renamed"))
        .check("git: no feature", gitSays({"branch", "--list", "feature"}, ""))
        .check("renamed shown", branchShown("renamed", "renamed [local branch]"))
        // Switch to the remote branch: git makes a tracking branch.
        .act("switch", menu("Branch", "Switch Branch to..."))
        .check("switch lists local then remote branches",
               rowsIn("Switch Branch to...", {"main", "renamed [current branch]", "origin/main [remote branch]",
                                              "origin/topic [remote branch]"}))
        .act("pick origin/topic", pickIn("Switch Branch to...", "origin/topic [remote branch]"))
        .act("switch to it", clickIn("Switch Branch to...", "Switch Branch"))
        .check("switch closed", closed("Switch Branch to..."))
        .check("git: on topic", head("topic"))
        .check("git: topic tracks origin/topic",
               gitSays({"rev-parse", "--abbrev-ref", "topic@{upstream}"}, "origin/topic\n"))
        .check("topic shown", branchShown("topic", "topic...origin/topic"))
        // Delete: neither the current branch nor remote ones are offered.
        .act("delete", menu("Branch", "Delete Branch..."))
        .check("delete lists the other local branches", rowsIn("Delete Branch...", {"main", "renamed"}))
        .act("pick renamed", pickIn("Delete Branch...", "renamed"))
        .act("answer delete", answer("Delete"))
        .act("delete it", clickIn("Delete Branch...", "Delete Branch"))
        .check("delete closed", closed("Delete Branch..."))
        .check("git: renamed gone", gitSays({"branch", "--list", "renamed"}, ""))
        .check("topic still shown", branchShown("topic", "topic...origin/topic"))
        .act("switch again", menu("Branch", "Switch Branch to..."))
        .check("switch lists what is left",
               rowsIn("Switch Branch to...",
                      {"main", "topic [current branch]", "origin/main [remote branch]", "origin/topic [remote branch]"}))
        .act("cancel switch", clickIn("Switch Branch to...", "Cancel"))
        .check("switch cancelled", closed("Switch Branch to..."))
        .check("git: still on topic", head("topic"))
        // Scan the drawer holding both repositories: only the other one is new.
        .act("scan", menu("Quillmere", "Scan for Local Repositories..."))
        .act("drawer requester", inWindow("Scan For Local Repositories...",
                                          [](Object* window) {
                                              // Opening and answering are two steps on the same
                                              // pop-up object, and the answer needs the requester
                                              // opened first.
                                              return sim::Driver().openFileRequester(
                                                  sim::Inspector().byClass(window, MUIC_Popasl).front());
                                          }))
        .act("pick the drawer", inWindow("Scan For Local Repositories...",
                                         [drawer](Object* window) {
                                             return sim::Driver().answerFileRequester(
                                                 sim::Inspector().byClass(window, MUIC_Popasl).front(), drawer);
                                         }))
        .act("answer found", answer("Ok"))
        .act("scan it", clickIn("Scan For Local Repositories...", "Scan"))
        .check("found the other repository", rowsIn("Scan For Local Repositories...", {found}))
        .act("add them", clickIn("Scan For Local Repositories...", "Add Repositories"))
        .check("scan closed", closed("Scan For Local Repositories..."))
        .act("show the repositories", [](Object* app) { return sim::Driver().click(buttonShowing(app, "Current Repository")); })
        .check("the side bar lists it",
               [](Object* app) {
                   Object* list = repositoryList(app);
                   // Finding the list does not prove that it is shown, so visibility is tested
                   // apart. The added repository is expected after the current one.
                   return list && sim::Inspector().visible(list) &&
                          plainRows(list) == std::vector<std::string>{"repo", "other"};
               })
        .act("requesters", ProgramReport::requesters)
        .act("quit", menu("Quillmere", "Quit"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    // The drawer holds two repositories but repo is already known, hence 1.
    EXPECT_TRUE(holds(out, "requester: Found 1 new repositories.\n")) << out;
    // The scan's repository is kept in the list file, beside the current one.
    const auto list = nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"));
    // Stops the test here on a wrong size, because the lines below index entry 1.
    ASSERT_EQ(list["repositories"].size(), 2u) << list.dump(2);
    EXPECT_EQ(list["repositories"][1]["name"], "other");
    EXPECT_EQ(list["repositories"][1]["path"], found);
    // Feature was renamed and renamed was deleted, so only the original branch and the one made by
    // the switch are left.
    EXPECT_EQ(git.gitRun({"branch", "--format=%(refname:short)"}).out, "main\ntopic\n");
}

}  // namespace
