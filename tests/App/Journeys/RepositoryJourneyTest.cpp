/*
 * Sets up git repositories and a stored repository list, runs the program under a script, and
 * compares what was printed and stored with what is expected. The steps are only queued before
 * world.run and run inside that call, so they look up windows and lists from the application
 * object they are given. Printing steps put a marker line before their text, by which the tests
 * cut the blocks out of the standard output afterwards. Passing states, such as a hidden list or a
 * marked row, are checked inside the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// Whole-program journeys through the repository list: choosing, switching,
// reordering and removing repositories.
namespace {

using namespace journey;

struct Listed {
    std::string name;
    std::string path;  // platform path
    bool current = false;
};

void writeRepositoryList(ProgramWorld& world, const std::vector<Listed>& entries)
{
    nlohmann::json list = nlohmann::json::array();
    for (const Listed& entry : entries) {
        nlohmann::json item;
        if (entry.current) {
            item["current"] = "";
        }
        item["kind"] = "git";
        item["name"] = entry.name;
        item["path"] = entry.path;
        list.push_back(item);
    }
    nlohmann::json document;
    document["repositories"] = list;
    world.programDir.write("settings/quillmere.repositories.json", document.dump(2));
}

// The stored list, one name a line, the current one followed by " (current)".
std::string storedList(const ProgramWorld& world)
{
    const nlohmann::json document =
        nlohmann::json::parse(world.programDir.read("settings/quillmere.repositories.json"));
    std::string names;
    for (const nlohmann::json& item : document["repositories"]) {
        // Entries keep their stored order, so a comparison checks order as well as names: gone,
        // then repo with the key, gives "gone\nrepo (current)\n".
        names += item["name"].get<std::string>() + (item.contains("current") ? " (current)" : "") + "\n";
    }
    return names;
}

// The texts the status bar shows, one a line.
std::string statusFields(Object* app)
{
    const sim::Inspector in;
    std::string shown;
    Object* bar = in.byUserData(mainWindow(app), WindowIds::StatusBar.id).front();
    for (Object* text : in.byClass(bar, MUIC_Text)) {
        if (in.visible(text)) {
            shown += sim::Inspector::plainText(in.text(text)) + "\n";
        }
    }
    return shown;
}

sim::Result printStatus(Object* app, const std::string& marker)
{
    std::cout << marker << "\n" << statusFields(app) << "end of status" << std::endl;
    return sim::Result::done();
}

// Cuts out what printStatus wrote under the marker, or gives an empty string if the marker is not
// there. The first match counts, so a marker should be used for one status only. In "status
// beta\nmain\nend of status" the marker has 11 characters, the text starts at 12 and the end is
// found at 17, which leaves the 5 characters "main\n".
std::string statusAfter(const std::string& out, const std::string& marker)
{
    const size_t at = out.find(marker + "\n");
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = at + marker.size() + 1;
    // Without the closing line find gives npos; the length is then still huge, and substr stops at
    // the end of the output.
    return out.substr(from, out.find("end of status", from) - from);
}

// The journeys take this button's selected state as the sign that the repository list is open.
bool repositoryButtonPressed(Object* app)
{
    return sim::Inspector().get(buttonShowing(app, "Current Repository"), MUIA_Selected) != 0;
}

// The repository list: the list of the left side bar while it is shown.
Object* sideBarRepositoryList(Object* app)
{
    const sim::Inspector in;
    Object* left = in.byUserData(mainWindow(app), WindowIds::LeftSideBar.id).front();
    // Lists that are not visible are passed over, so null means that none is on show; markedRows
    // treats that as no rows.
    for (Object* list : in.byClass(left, MUIC_List)) {
        if (in.visible(list)) {
            return list;
        }
    }
    return nullptr;
}

// The names of the rows that carry the current repository's mark.
std::string markedRows(Object* app)
{
    const sim::Inspector in;
    Object* list = sideBarRepositoryList(app);
    std::string marked;
    for (const std::vector<std::string>& row : list ? in.rows(list) : std::vector<std::vector<std::string>>{}) {
        // The escape character followed by the digit 8, since an octal escape ends after three
        // digits. It counts only at the very start of the first column.
        if (!row.empty() && row.front().rfind("\0338", 0) == 0) {
            // Joined by a blank, so a mark left behind on a second row gives two names and fails
            // the comparison with one.
            marked += (marked.empty() ? "" : " ") + sim::Inspector::plainText(row.front());
        }
    }
    return marked;
}

// The current repository's path is one this test never creates, so the program has to come up with
// no repository open and still let the user choose another from the list.
TEST_F(Journey, MissingRepositoryThenAnother)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    writeRepositoryList(world, {{"gone", world.programDir.platformPath() + "/gone", true},
                                {"repo", git.platformPath("repo"), false}});
    // Answered ahead: the requester comes before the main window opens.
    sim::Driver().answerRequester("Ok");
    sim::Script script;
    script.act("view", [](Object* app) { return printView(app, "view at start"); })
        .act("status", [](Object* app) { return printStatus(app, "status at start"); })
        .check("tabs disabled", [](Object* app) { return !enabled(app, "History"); })
        .append(sim::parseScript("click \"Current Repository\"\n"
                                 "expect \"gone | -\"\n"
                                 "doubleclick \"Add\" \"repo\"\n"))
        .act("view", [](Object* app) { return printView(app, "view chosen"); })
        .act("status", [](Object* app) { return printStatus(app, "status chosen"); })
        .check("tabs enabled", [](Object* app) { return enabled(app, "History"); })
        .check("list hidden again", [](Object* app) { return !repositoryButtonPressed(app); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    const std::string atStart = viewAfter(out, "view at start");
    EXPECT_EQ(lineAfter(atStart, "Current Repository", 0), "---") << atStart;
    EXPECT_EQ(lineAfter(atStart, "Current Branch", 0), "--") << atStart;
    EXPECT_EQ(statusAfter(out, "status at start"), "--\n--\n--\n");

    const std::string chosen = viewAfter(out, "view chosen");
    EXPECT_EQ(lineAfter(chosen, "Current Repository", 0), "repo") << chosen;
    EXPECT_EQ(lineAfter(chosen, "Current Branch", 0), "main") << chosen;
    EXPECT_EQ(statusAfter(out, "status chosen"),
              git.platformPath("repo") + "/\n[local repository]\nmain [local branch]\n");

    // The choice is stored; the missing repository stays listed.
    EXPECT_EQ(storedList(world), "gone\nrepo (current)\n");
}

// Three repositories: switch to the second and back, drag the second to the
// top, remove the third.
TEST_F(Journey, SwitchRepository)
{
    GitFixture& git = world.git;
    // The git calls after use go to the named repository. The loop ends on alpha, so gamma has to
    // be chosen again before its file and log are read at the end.
    for (const char* name : {"gamma", "beta", "alpha"}) {
        git.init(name);
        git.use(name);
        git.commitFiles({{std::string(name) + ".txt", "one\n"}}, "first");
    }
    const std::string alpha = git.platformPath("alpha");
    const std::string beta = git.platformPath("beta");
    writeRepositoryList(world, {{"alpha", alpha, true}, {"beta", beta, false}, {"gamma", git.platformPath("gamma"), false}});
    // The marker is captured by value because the step runs later, inside world.run, when the
    // argument is gone.
    const auto status = [](const std::string& marker) {
        return [marker](Object* app) { return printStatus(app, marker); };
    };

    sim::Script script;
    // Beta is first only selected, to print its details before the double click switches to it;
    // alpha is then reached by the button, the other way to switch. Each switch hides the list, so
    // it is opened again before the marks are read. The drag moves row 1 to row 0, turning alpha,
    // beta, gamma into beta, alpha, gamma. The answer to the requester is given before the click
    // on Remove.
    script.append(sim::parseScript("click \"Current Repository\"\n"
                                   "expect \"Welcome to the Repository List section!\"\n"
                                   "select \"Add\" \"beta\"\n"))
        .act("view", [](Object* app) { return printView(app, "view beta selected"); })
        .append(sim::parseScript("doubleclick \"Add\" \"beta\"\n"))
        .act("status", status("status beta"))
        .check("list hidden after the double click", [](Object* app) { return !repositoryButtonPressed(app); })
        .append(sim::parseScript("click \"Current Repository\"\n"))
        .check("beta marked as current, alpha no longer", [](Object* app) { return markedRows(app) == "beta"; })
        .append(sim::parseScript("select \"Add\" \"alpha\"\n"
                                 "click \"Switch repository\"\n"))
        .act("status", status("status alpha"))
        .check("list hidden after the switch button", [](Object* app) { return !repositoryButtonPressed(app); })
        .append(sim::parseScript("click \"Current Repository\"\n"))
        .check("alpha marked as current again", [](Object* app) { return markedRows(app) == "alpha"; })
        .act("drag beta to the top", [](Object* app) { return sim::Driver().drag(sideBarRepositoryList(app), 1, 0); })
        .append(sim::parseScript("select \"Add\" \"gamma\"\n"
                                 "answer \"Remove\"\n"
                                 "click \"Remove\"\n"))
        .act("view", [](Object* app) { return printView(app, "view removed"); })
        .append(sim::parseScript("menu \"Quillmere\" \"Quit\"\n"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    EXPECT_TRUE(holds(viewAfter(out, "view beta selected"), "\n  " + beta + "/\n  Switch repository\n"))
        << viewAfter(out, "view beta selected");
    EXPECT_EQ(statusAfter(out, "status beta"), beta + "/\n[local repository]\nmain [local branch]\n");
    EXPECT_EQ(statusAfter(out, "status alpha"), alpha + "/\n[local repository]\nmain [local branch]\n");
    // The button's line follows alpha's directly, so a gamma row left at the end of the list would
    // break the match.
    EXPECT_TRUE(holds(viewAfter(out, "view removed"), "\n  beta | -\n  alpha | -\n  Switch repository\n"))
        << viewAfter(out, "view removed");

    // Stored on quitting: beta first, alpha current, gamma gone from the
    // list but not from the disk.
    EXPECT_EQ(storedList(world), "beta\nalpha (current)\n");
    git.use("gamma");
    EXPECT_EQ(git.read("gamma.txt"), "one\n");
    EXPECT_EQ(git.git({"log", "--format=%s"}), "first\n");
}

}  // namespace
