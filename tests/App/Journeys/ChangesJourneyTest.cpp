#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// Whole-program journeys over the changes side: the changed files, their
// diffs in every display mode, staging and discarding.
namespace {

using namespace journey;

// The lists a person sees in the right part of the main window (the diff
// pane): one in the unified mode, the two halves in the split mode.
std::vector<Object*> diffLists(Object* app)
{
    const sim::Inspector in;
    Object* right = in.byUserData(mainWindow(app), WindowIds::RightSide.id).front();
    std::vector<Object*> shown;
    for (Object* list : in.byClass(right, MUIC_List)) {
        if (in.visible(list) && !in.isA(list, MUIC_Floattext)) {
            shown.push_back(list);
        }
    }
    return shown;
}

// A list's rows as plain text, columns joined by " | ".
std::vector<std::string> plainChangeRows(Object* list)
{
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : sim::Inspector().rows(list)) {
        std::string text;
        for (const std::string& column : row) {
            text += (text.empty() && &column == &row.front() ? "" : " | ") + sim::Inspector::plainText(column);
        }
        rows.push_back(text);
    }
    return rows;
}

// The text of the diff pane's text page (display modes 0 to 2).
std::string diffText(Object* app)
{
    const sim::Inspector in;
    Object* right = in.byUserData(mainWindow(app), WindowIds::RightSide.id).front();
    for (Object* text : in.byClass(right, MUIC_Floattext)) {
        if (in.visible(text)) {
            const auto* contents = reinterpret_cast<const char*>(in.get(text, MUIA_Floattext_Text));
            return contents ? contents : "";
        }
    }
    return "";
}

sim::Result print(const std::string& line)
{
    std::cout << line << std::endl;
    return sim::Result::done();
}

// A repository with every kind of change: a modified file, a deleted one,
// one staged and changed again (MM), a staged new file, an untracked file
// and a modified file whose name holds a blank; its upstream on a bare
// remote.
void makeChangedRepository(GitFixture& git)
{
    git.init();
    git.commitFiles({{"a.txt", "one\ntwo words here\nthree\n"},
                     {"b.txt", "bee\n"},
                     {"c.txt", "sea\n"},
                     {"with blank.txt", "x\n"}},
                    "first");
    git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.write("a.txt", "one\ntwo WORDS here\nthree\n");
    git.remove("b.txt");
    git.write("c.txt", "sea\nstaged\n");
    git.git({"add", "c.txt"});
    git.write("c.txt", "sea\nstaged\nworking\n");
    git.write("n.txt", "new\n");
    git.git({"add", "n.txt"});
    git.write("u.txt", "untracked\nfile\n");
    git.write("with blank.txt", "y\n");
}

TEST_F(Journey, ChangesAndTheirDiffInEveryMode)
{
    GitFixture& git = world.git;
    makeChangedRepository(git);
    world.useRepository();
    const std::string gitDiff = git.git({"diff", "HEAD", "--", "a.txt"});

    sim::Script script;
    script.act("view", [](Object* app) { return printView(app, "view at start"); })
        .check("fetch enabled", [](Object* app) { return enabled(app, "Fetch origin"); })
        .append(sim::parseScript("select \"Changes\" \"a.txt\"\n"
                                 "cycle \"Unified\" \"Raw\"\n"))
        .act("raw", [](Object* app) { return print("raw<<" + diffText(app) + ">>"); })
        .append(sim::parseScript("cycle \"Raw\" \"Context Raw\"\n"))
        .act("view", [](Object* app) { return printView(app, "view context raw"); })
        .append(sim::parseScript("cycle \"Context Raw\" \"Unified Simple\"\n"))
        .act("view", [](Object* app) { return printView(app, "view unified simple"); })
        .append(sim::parseScript("cycle \"Unified Simple\" \"Unified\"\n"))
        .act("view", [](Object* app) { return printView(app, "view unified"); })
        .append(sim::parseScript("cycle \"Unified\" \"Split\"\n"))
        .act("halves", [](Object* app) {
            const std::vector<Object*> lists = diffLists(app);
            if (lists.size() != 2) {
                return sim::Result::refused("split page shows " + std::to_string(lists.size()) + " lists");
            }
            const std::vector<std::string> left = plainChangeRows(lists[0]);
            const std::vector<std::string> right = plainChangeRows(lists[1]);
            for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
                print("halves: " + (i < left.size() ? left[i] : "(none)") + " || " +
                      (i < right.size() ? right[i] : "(none)"));
            }
            return sim::Driver().select(lists[0], 2);
        })
        .append(sim::parseScript("cycle \"Split\" \"Split\"\n"))
        .check("the same mode again keeps the halves and their active row",
               [](Object* app) {
                   const std::vector<Object*> lists = diffLists(app);
                   const sim::Inspector in;
                   return lists.size() == 2 && in.get(lists[0], MUIA_List_Active) == 2 &&
                          in.get(lists[1], MUIA_List_Active) == 2 && plainChangeRows(lists[1]).size() == 4;
               })
        .append(sim::parseScript("cycle \"Split\" \"Unified\"\n"
                                 "select \"Changes\" \"u.txt\"\n"))
        .act("untracked", [](Object* app) {
            for (const std::string& row : plainChangeRows(diffLists(app).front())) {
                print("untracked: " + row);
            }
            return sim::Result::done();
        })
        .append(sim::parseScript("select \"Changes\" \"with blank.txt\"\n"
                                 "expect \" | 1 | +y\"\n"
                                 "select \"Changes\" \"Staged Changes\"\n"))
        .act("view", [](Object* app) { return printView(app, "view header row"); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    const std::string atStart = viewAfter(out, "view at start");
    EXPECT_TRUE(holds(atStart, "|info| Current repository repo on path: " + git.platformPath("repo") + "/\n"))
        << atStart;
    // The status bar: path, remote, branch and upstream.
    EXPECT_TRUE(holds(atStart, "\n  " + git.platformPath("repo") + "/\n  " + git.hostPath("remote.git") +
                                   "\n  main...origin/main\n"))
        << atStart;
    EXPECT_EQ(lineAfter(atStart, "Current Branch", 0), "main");
    EXPECT_TRUE(holds(atStart, "\n   | Staged Changes\n"
                               "  M | c.txt\n"
                               "  A | n.txt\n"
                               "   | Changes\n"
                               "  M | a.txt\n"
                               "  D | b.txt\n"
                               "  M | c.txt\n"
                               "  M | with blank.txt\n"
                               "  ? | u.txt\n"))
        << atStart;

    EXPECT_TRUE(holds(out, "raw<<" + gitDiff + ">>")) << out;
    EXPECT_TRUE(holds(viewAfter(out, "view context raw"), "\n  -two words here\n  +two WORDS here\n"));
    EXPECT_TRUE(holds(viewAfter(out, "view unified simple"), "     2    -two words here\n         2+two WORDS here\n"))
        << viewAfter(out, "view unified simple");
    EXPECT_TRUE(holds(viewAfter(out, "view unified"), "\n  2 |  | -two words here\n   | 2 | +two WORDS here\n"))
        << viewAfter(out, "view unified");
    // The halves stand side by side, row for row: the header over an empty
    // row, then old and new line numbers together.
    EXPECT_TRUE(holds(out, " | @@ -1,3 +1,3 @@ ||  | \n"
                           "halves: 1 |  one || 1 |  one\n"
                           "halves: 2 | -two words here || 2 | +two WORDS here\n"
                           "halves: 3 |  three || 3 |  three\n"))
        << out;
    EXPECT_FALSE(holds(out, "halves: (none)")) << out;
    // The untracked file: every line added.
    EXPECT_TRUE(holds(out, "untracked: -- | -- | @@ -0,0 +1,2 @@\n"
                           "untracked:  | 1 | +untracked\n"
                           "untracked:  | 2 | +file\n"))
        << out;
    const std::string header = viewAfter(out, "view header row");
    EXPECT_TRUE(holds(header, "\n  <Unified> (disabled)\n  No file selected.\n")) << header;
    EXPECT_FALSE(holds(header, "\n  u.txt\n")) << header;

    // Again with word accuracy: the changed line shows its changed word.
    nlohmann::json settings;
    settings["diff"]["accuracyMode"] = "word";
    world.programDir.write("settings/quillmere.json", settings.dump(2));
    sim::Script words = sim::parseScript("select \"Changes\" \"a.txt\"\n");
    words.act("rows", [](Object* app) {
        const sim::Inspector in;
        Object* list = diffLists(app).front();
        for (LONG i = 0; i < static_cast<LONG>(in.rows(list).size()); ++i) {
            std::string raw;
            for (const std::string& column : in.columns(list, i)) {
                raw += column + "|";
            }
            print("word row: " + raw);
        }
        return sim::Result::done();
    });
    const sim::ProgramResult wordRun = world.run(std::move(words));
    expectClean(wordRun);
    // The removed and the added row each mark the changed word on its own
    // background.
    const std::string& wordOut = wordRun.standardOutput;
    const size_t removed = wordOut.find("-two \033B");
    const size_t added = wordOut.find("+two \033B");
    ASSERT_NE(removed, std::string::npos) << wordOut;
    ASSERT_NE(added, std::string::npos) << wordOut;
    EXPECT_TRUE(holds(wordOut.substr(removed, wordOut.find('\n', removed) - removed), "words\033F here|"));
    EXPECT_TRUE(holds(wordOut.substr(added, wordOut.find('\n', added) - added), "WORDS\033F here|"));
}


// What the working tree holds after a step: git's short status, then one
// line with each watched file's text ("-" when it is gone).
std::string snapshotOf(const GitFixture& git, const std::vector<std::string>& files)
{
    std::string text = git.gitRun({"status", "--porcelain"}).out;
    std::string disk;
    for (const std::string& file : files) {
        std::string content = git.exists(file) ? git.read(file) : "-";
        if (!content.empty() && content.back() == '\n') {
            content.pop_back();
        }
        disk += (disk.empty() ? "" : " ") + file + "=" + content;
    }
    return text + disk + "\n";
}

TEST_F(Journey, StageUnstageAndDiscard)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}, {"d.txt", "d\n"}}, "first");
    for (const char* file : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        git.write(file, "changed\n");
    }
    git.write("n.txt", "new\n");
    git.write("u.txt", "untracked\n");
    git.write("v.txt", "untracked too\n");
    world.useRepository();

    const std::vector<std::string> watched = {"a.txt", "b.txt", "c.txt", "d.txt", "n.txt", "u.txt", "v.txt"};
    const std::string untouched =
        "a.txt=changed b.txt=changed c.txt=changed d.txt=changed n.txt=new u.txt=untracked v.txt=untracked too\n";
    std::vector<std::pair<std::string, std::string>> expected;
    sim::Script script;
    // A step's lines; with viaMenu, then the click on the "..." beside the
    // changes list that answers their pop-up (no name alone tells it apart
    // from the diff pane's "...").
    const auto step = [&](const std::string& label, const std::string& lines, const std::string& after,
                          bool viaMenu = false) {
        script.append(sim::parseScript(lines));
        if (viaMenu) {
            script.act("click the changes' \"...\"", clickChangesMenuButton);
        }
        script.act(label, [&git, &watched, label](Object*) {
            return print("snapshot " + label + "\n" + snapshotOf(git, watched) + "end of snapshot");
        });
        expected.emplace_back(label, after);
    };
    const auto clickFileAction = [](Object* app) {
        // The second "..." shown: the one in the diff pane's header.
        const sim::Inspector in;
        Object* right = in.byUserData(mainWindow(app), WindowIds::RightSide.id).front();
        for (Object* button : in.byLabel(right, "...")) {
            if (in.visible(button)) {
                return sim::Driver().click(button);
            }
        }
        return sim::Result::refused("no file action button");
    };
    // Two unstaged rows staged, then one of them unstaged.
    step("stage two", "mark \"Changes\" \"a.txt\" \"b.txt\"\nclick \"Stage\"\n",
         "M  a.txt\nM  b.txt\n M c.txt\n M d.txt\n?? n.txt\n?? u.txt\n?? v.txt\n" + untouched);
    step("unstage one", "select \"Changes\" \"a.txt\"\nclick \"Unstage\"\n",
         " M a.txt\nM  b.txt\n M c.txt\n M d.txt\n?? n.txt\n?? u.txt\n?? v.txt\n" + untouched);
    // Everything staged and unstaged, from the pop-up and from the menu.
    const std::string allStaged = "M  a.txt\nM  b.txt\nM  c.txt\nM  d.txt\nA  n.txt\nA  u.txt\nA  v.txt\n" + untouched;
    const std::string noneStaged = " M a.txt\n M b.txt\n M c.txt\n M d.txt\n?? n.txt\n?? u.txt\n?? v.txt\n" + untouched;
    step("stage all, pop-up", "popup \"Stage All Changes\"\n", allStaged, true);
    step("unstage all, pop-up", "popup \"Unstage All Changes\"\n", noneStaged, true);
    step("stage all, menu", "menu \"Changes\" \"Stage All Changes\"\n", allStaged);
    step("unstage all, menu", "menu \"Changes\" \"Unstage All Changes\"\n", noneStaged);
    // Discarding: a tracked file comes back as committed, an untracked one
    // is deleted; a mixed selection answered with the middle gadget keeps
    // the untracked file; a staged new file is unstaged and kept.
    step("discard tracked",
         "select \"Changes\" \"a.txt\"\npopup \"Discard Changes...\"\nanswer \"Discard Changes\"\n",
         " M b.txt\n M c.txt\n M d.txt\n?? n.txt\n?? u.txt\n?? v.txt\n"
         "a.txt=a b.txt=changed c.txt=changed d.txt=changed n.txt=new u.txt=untracked v.txt=untracked too\n", true);
    step("discard untracked", "select \"Changes\" \"u.txt\"\npopup \"Discard Changes...\"\nanswer \"Delete\"\n",
         " M b.txt\n M c.txt\n M d.txt\n?? n.txt\n?? v.txt\n"
         "a.txt=a b.txt=changed c.txt=changed d.txt=changed n.txt=new u.txt=- v.txt=untracked too\n", true);
    step("discard mixed, tracked only",
         "mark \"Changes\" \"b.txt\" \"v.txt\"\npopup \"Discard Changes...\"\nanswer 2\n",
         " M c.txt\n M d.txt\n?? n.txt\n?? v.txt\n"
         "a.txt=a b.txt=b c.txt=changed d.txt=changed n.txt=new u.txt=- v.txt=untracked too\n", true);
    step("stage new", "select \"Changes\" \"n.txt\"\nclick \"Stage\"\n",
         " M c.txt\n M d.txt\nA  n.txt\n?? v.txt\n"
         "a.txt=a b.txt=b c.txt=changed d.txt=changed n.txt=new u.txt=- v.txt=untracked too\n");
    step("discard staged new",
         "select \"Changes\" \"n.txt\"\npopup \"Discard Changes...\"\nanswer \"Discard Changes\"\n",
         " M c.txt\n M d.txt\n?? n.txt\n?? v.txt\n"
         "a.txt=a b.txt=b c.txt=changed d.txt=changed n.txt=new u.txt=- v.txt=untracked too\n", true);
    // The shown file, from the diff pane's own action button.
    script.append(sim::parseScript("select \"Changes\" \"c.txt\"\npopup \"Discard Changes...\"\nanswer \"Discard Changes\"\n"));
    script.act("file action", clickFileAction);
    const std::string afterShown = " M d.txt\n?? n.txt\n?? v.txt\n"
                                   "a.txt=a b.txt=b c.txt=c d.txt=changed n.txt=new u.txt=- v.txt=untracked too\n";
    step("discard shown file", "", afterShown);
    step("cancel", "select \"Changes\" \"d.txt\"\npopup \"Discard Changes...\"\nanswer \"Cancel\"\n",
         afterShown, true);
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    for (const auto& [label, after] : expected) {
        const std::string marker = "snapshot " + label + "\n";
        const size_t at = run.standardOutput.find(marker);
        ASSERT_NE(at, std::string::npos) << label;
        const size_t from = at + marker.size();
        EXPECT_EQ(run.standardOutput.substr(from, run.standardOutput.find("end of snapshot", from) - from), after)
            << label;
    }
}

}  // namespace
