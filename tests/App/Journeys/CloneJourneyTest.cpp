/*
 * Drives the program through a scripted session, then asks git itself whether the repositories on
 * disk agree with what the windows showed. Small helpers build the script's steps as functions
 * that look up their window when the step runs, since a window need not exist while the script is
 * being put together. The fixture prepares a source repository, a bare remote and the address
 * mapping before the script starts. The steps depend on their order: the clone must be current
 * before its history is checked, and the Git Config values must be saved before the second
 * repository is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// New repositories through the whole program: a clone from an address that
// the private global configuration maps to a bare repository on disk, then
// a repository created after the default branch and the identity were set
// in the Git Config window.
namespace {

using namespace journey;

// Serves both as the mapping's key and as the text typed into the clone window, so the two cannot
// drift apart. Its last part, "repo.git", also decides the expected drawer name "repo".
constexpr const char* MappedUrl = "https://example.test/owner/repo.git";

// The rows of the first list inside the object that a user sees, each its
// columns as plain text joined by "|".
std::vector<std::string> listRows(Object* root)
{
    const sim::Inspector in;
    std::vector<std::string> rows;
    // A null root yields an empty vector, so the loop is skipped and the caller gets no rows.
    for (Object* list : root ? in.byClass(root, MUIC_List) : std::vector<Object*>{}) {
        if (!in.visible(list)) {
            continue;
        }
        for (const std::vector<std::string>& row : in.rows(list)) {
            std::string text;
            for (const std::string& column : row) {
                // The bar is added only once the text has content. Columns "a", "", "b" give
                // "a||b", but an empty first column leaves no bar, so "", "a" gives "a".
                text += (text.empty() ? "" : "|") + sim::Inspector::plainText(column);
            }
            rows.push_back(text);
        }
        // Stops at the first visible list even when it is empty; lists after it are never read.
        break;
    }
    return rows;
}

std::vector<std::string> sideBarRows(Object* app)
{
    // Searches from the main window, so a side bar that is not found gives no rows and a check on
    // the row count fails.
    const std::vector<Object*> bar = sim::Inspector().byUserData(mainWindow(app), WindowIds::LeftSideBar.id);
    return listRows(bar.empty() ? nullptr : bar.front());
}

bool rowsHold(const std::vector<std::string>& rows, const std::string& part)
{
    // One matching row is enough. With no rows the answer is false, so the negated form holds for
    // an empty list.
    for (const std::string& row : rows) {
        if (holds(row, part)) {
            return true;
        }
    }
    return false;
}

// Types into the text field that follows the label in the window.
std::function<sim::Result(Object*)> typeInto(const AOS::Identifier& id, const std::string& label,
                                             const std::string& text)
{
    // The step runs long after this call returns. The label and text are therefore copied, while
    // the identifier is kept by reference and must outlive the script; callers pass the WindowIds
    // constants.
    return [&id, label, text](Object* app) {
        return sim::Driver().type(fieldAfter(windowWithId(app, id), label, MUIC_String), text);
    };
}

std::function<sim::Result(Object*)> replaceIn(const AOS::Identifier& id, const std::string& label,
                                              const std::string& text)
{
    // Uses setText where typeInto uses type, for fields that already show a value, such as the
    // identity read from the global configuration.
    return [&id, label, text](Object* app) {
        return sim::Driver().setText(fieldAfter(windowWithId(app, id), label, MUIC_String), text);
    };
}

std::function<sim::Result(Object*)> clickIn(const AOS::Identifier& id, const std::string& text)
{
    return [&id, text](Object* app) { return sim::Driver().click(buttonIn(windowWithId(app, id), text)); };
}

std::function<sim::Result(Object*)> tick(const AOS::Identifier& id, const std::string& label)
{
    return [&id, label](Object* app) { return sim::Driver().click(checkMarkOf(windowWithId(app, id), label)); };
}

class RepositoryJourney : public Journey {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before its world is used below.
        Journey::SetUp();
        GitFixture& git = world.git;
        git.init("source");
        git.commitFiles({{"a.txt", "one\n"}}, "first");
        const std::string bare = git.makeBareRemote("remote.git");
        // The push names "origin", so it has to follow the creation of the bare remote. It gives
        // the remote the commit "first", which the clone's history must show.
        git.git({"push", "-q", "origin", "main"});
        // Git's insteadOf swaps a matching address prefix for the bare repository's path when it
        // connects, so nothing goes over the network. The configuration of the clone still records
        // the address as typed.
        git.setGlobalConfig("url." + bare + ".insteadOf", MappedUrl);
        // Parent drawer for both the clone and the new repository.
        fs::create_directories(git.hostPath("work"));
    }

    std::string work(const std::string& name) const { return world.git.hostPath("work/" + name); }
    std::string gitIn(const std::string& drawer, const std::vector<std::string>& arguments) const
    {
        return world.git.gitRun(arguments, "", drawer).out;
    }
};

TEST_F(RepositoryJourney, CloneThenCreateWithTheDefaultBranchAndIdentityOfTheGitConfigWindow)
{
    // The platform's form of the path is for typing into the program; the checks after the run go
    // through hostPath for the same drawer.
    const std::string parent = world.git.platformPath("work");
    const auto historyShows = [](const std::string& subject) {
        return [subject](Object* app) { return rowsHold(listRows(tabPage(mainWindow(app), "History")), subject); };
    };
    // The top bar names the current repository and its branch.
    const auto current = [](const std::string& name, const std::string& branch) {
        return [name, branch](Object* app) {
            // One view of the window supplies both values, so name and branch are compared from
            // the same moment.
            const std::string shown = sim::Inspector().view(mainWindow(app));
            return lineAfter(shown, "Current Repository", 0) == name && lineAfter(shown, "Current Branch", 0) == branch;
        };
    };

    // The "Current Repository" button shows the side bar's repository list
    // and hides it again; its "Add" offers the clone window.
    const auto repositoryList = [](Object* app) {
        return sim::Driver().click(buttonShowing(app, "Current Repository"));
    };
    sim::Script script;
    script.act("show the repository list", repositoryList)
        .act("answer the add menu",
             [](Object*) {
                 // The answer is set up before the "Add" click, because the menu that click brings
                 // up needs its choice ready.
                 sim::Driver().answerPopup("Clone Repository...");
                 return sim::Result::done();
             })
        .act("add", [](Object* app) { return sim::Driver().click(buttonShowing(app, "Add")); })
        .check("the clone window is open", [](Object* app) { return windowOpen(app, WindowIds::CloneRepository); })
        .act("address", typeInto(WindowIds::CloneRepository, "Repository URL", MappedUrl))
        .act("parent drawer", typeInto(WindowIds::CloneRepository, "Local path", parent))
        .check("the final path follows",
               [parent](Object* app) {
                   // The program derives this field from the address and the parent:
                   // ".../owner/repo.git" loses its ".git" and becomes parent + "/repo".
                   Object* window = windowWithId(app, WindowIds::CloneRepository);
                   return sim::Inspector().text(fieldAfter(window, "Repository final path", MUIC_String)) ==
                          parent + "/repo";
               })
        .act("clone", clickIn(WindowIds::CloneRepository, "Clone Repository"))
        .waitFor(
            "the clone window closed", [](Object* app) { return !windowOpen(app, WindowIds::CloneRepository); }, 10000)
        .check("the clone is current", current("repo", "main"))
        .act("show the repository list", repositoryList)
        .check("the clone is listed",
               [](Object* app) { return sideBarRows(app).size() == 1 && rowsHold(sideBarRows(app), "repo"); })
        .act("back to the views", repositoryList)
        .act("history tab", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .check("its history is shown", historyShows("first"))

        // The default branch and the identity, in the global configuration.
        .act("git config",
             [](Object* app) {
                 return sim::Driver().chooseMenu(app, {"Settings", "Git Config Global..."});
             })
        .check("the fixture's identity is shown",
               [](Object* app) {
                   Object* window = windowWithId(app, WindowIds::GitConfig);
                   return sim::Inspector().text(fieldAfter(window, "Name", MUIC_String)) == "Fixture Author";
               })
        .act("name", replaceIn(WindowIds::GitConfig, "Name", "Journey Writer"))
        .act("e-mail", replaceIn(WindowIds::GitConfig, "Email", "journey@example.invalid"))
        .act("default branch", replaceIn(WindowIds::GitConfig, "Default branch name for new repositories", " trunk "))
        .act("save", clickIn(WindowIds::GitConfig, "Save"))
        .check("the git config window closed", [](Object* app) { return !windowOpen(app, WindowIds::GitConfig); })

        // A new repository with a README and the initial commit.
        .act("create new",
             [](Object* app) {
                 return sim::Driver().chooseMenu(app, {"Quillmere", "Create New Repository..."});
             })
        .act("name", typeInto(WindowIds::CreateNewRepository, "Name", "tool"))
        .act("parent drawer", typeInto(WindowIds::CreateNewRepository, "Local path", parent))
        .act("readme", tick(WindowIds::CreateNewRepository, "Initialize this repository with the README file"))
        .act("initial commit", tick(WindowIds::CreateNewRepository, "Do initial commit"))
        .act("create", clickIn(WindowIds::CreateNewRepository, "Create Repository"))
        .waitFor(
            "the create window closed", [](Object* app) { return !windowOpen(app, WindowIds::CreateNewRepository); },
            10000)
        .check("the new one is current", current("tool", "trunk"))
        .act("show the repository list", repositoryList)
        .check("both are listed",
               [](Object* app) {
                   const std::vector<std::string> rows = sideBarRows(app);
                   // The exact count also rules out a repository being listed twice.
                   return rows.size() == 2 && rowsHold(rows, "repo") && rowsHold(rows, "tool");
               })
        .act("back to the views", repositoryList)
        .check("its history is shown", historyShows("Initial commit"))
        .check("the clone's history is gone",
               [](Object* app) { return !rowsHold(listRows(tabPage(mainWindow(app), "History")), "first"); })
        .act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    // The script's last step reports the requesters, so their absence from the output means that
    // the whole session ran without one.
    EXPECT_FALSE(holds(out, "requester: ")) << out;
    EXPECT_EQ(gitIn(work("repo"), {"log", "--format=%s"}), "first\n");
    // The typed address must be stored, not the path it was mapped to.
    EXPECT_EQ(gitIn(work("repo"), {"config", "--get", "remote.origin.url"}), std::string(MappedUrl) + "\n");
    // The branch name was entered as " trunk " with a blank on each side, so this also shows that
    // the blanks are dropped.
    EXPECT_EQ(gitIn(work("tool"), {"branch", "--show-current"}), "trunk\n");
    // Exactly one commit, carrying the name and e-mail saved in the Git Config window rather than
    // the fixture's own identity.
    EXPECT_EQ(gitIn(work("tool"), {"log", "--format=%s|%an <%ae>"}),
              "Initial commit|Journey Writer <journey@example.invalid>\n");
    // The empty format suppresses the commit header and leaves only the file names, proving that
    // the README is the commit's sole file.
    EXPECT_EQ(gitIn(work("tool"), {"show", "--name-only", "--format="}), "README.md\n");
}

}  // namespace
