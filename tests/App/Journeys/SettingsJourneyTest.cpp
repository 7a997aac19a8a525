/*
 * Changes two history settings in the running program and follows them into the git command line,
 * the output log and the settings file. A recorder script stands in for git and appends each call
 * to a file; a marker line written into that file after "Use" splits the calls into those made
 * with the old settings and those made with the new. The script also compares the settings file
 * with an earlier snapshot, and the saved values are read once the program has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>
#include <nlohmann/json.hpp>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// The application settings through the whole program: what "_Use" changes
// reaches the next git command, and only "_Save" writes the file.
namespace {

using namespace journey;

// A file that cannot be opened reads as an empty string.
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The git program the test itself would run.
std::string hostGit()
{
    const char* path = std::getenv("PATH");
    std::istringstream drawers(path ? path : "/usr/bin:/bin");
    for (std::string drawer; std::getline(drawers, drawer, ':');) {
        const fs::path candidate = fs::path(drawer) / "git";
        // An empty PATH entry, as in "/a::/b", is skipped; joined with "git" it would give a
        // relative path.
        if (!drawer.empty() && fs::exists(candidate)) {
            return candidate.string();
        }
    }
    return "/usr/bin/git";
}

// The radio in the window with an entry starting with the text, and that
// entry's index.
sim::Result chooseRadioEntry(Object* window, const std::string& start)
{
    const sim::Inspector in;
    for (Object* radio : in.byClass(window, MUIC_Radio)) {
        const auto* entries = reinterpret_cast<const char* const*>(in.get(radio, MUIA_Radio_Entries));
        // The entries are a null-terminated array, and the pointer itself may be null. The first
        // entry that matches in any of the window's radios wins, so the start given has to be
        // distinctive.
        for (LONG i = 0; entries && entries[i]; ++i) {
            if (sim::Inspector::plainText(entries[i]).rfind(start, 0) == 0) {
                return sim::Driver().chooseRadio(radio, i);
            }
        }
    }
    return sim::Result::refused("no radio entry " + start);
}

Object* settingsWindow(Object* app)
{
    return windowWithId(app, WindowIds::AppSettings);
}

class SettingsJourney : public Journey {
protected:
    // git on PATH becomes a recorder that writes each call's arguments, in
    // brackets, as a line, and then runs git.
    void recordGitCalls()
    {
        // A call such as git log -1 becomes the line "[log][-1]", and the brackets keep arguments
        // with blanks apart. The record goes to a file, so the program reads git's output unmixed.
        // The host's git is run by its full path because plain "git" would find the recorder
        // again; exec hands git's exit status straight back.
        world.stubs.write("bin/git", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" + calls() +
                                         "'\necho >> '" + calls() + "'\nexec '" + hostGit() + "' \"$@\"\n");
        fs::permissions(world.stubs.file("bin/git"), fs::perms::owner_all);
    }
    std::string calls() const { return world.stubs.file("records/git-calls"); }
    // The recorded calls of "git log" for history pages (the one-commit
    // reads of the last commit left out), each up to the marker and after
    // it.
    std::vector<std::string> historyReads(const std::string& text) const
    {
        std::vector<std::string> reads;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // The closing bracket matters: "[-1][--skip=0]" leaves out one-commit reads but not
            // "[-10][--skip=0]". Whatever stands before "[log]", such as "[--no-pager]", is cut
            // off below, so reads can be compared whole.
            if (holds(line, "[log][--encoding=UTF-8][--pretty=") && !holds(line, "[-1][--skip=0]")) {
                reads.push_back(line.substr(line.find("[log]")));
            }
        }
        return reads;
    }
    std::string settingsFile() const { return world.programDir.file("settings/quillmere.json"); }
};

TEST_F(SettingsJourney, UseChangesTheNextHistoryReadAndOnlySaveWritesTheFile)
{
    world.git.init();
    // 30 lies between the two batch sizes: a batch of 50 shows all 30 commits, a batch of 20 shows
    // just 20, so the row count tells which setting was in force.
    world.git.importCommits(30);
    world.useRepository();
    world.programDir.write("settings/quillmere.json", R"({"history": {"logBatchSize": 50, "logDateFormat": "local"}})");
    recordGitCalls();
    const std::string marker = "== used";
    const std::string file = settingsFile();
    const std::string record = calls();
    // Shared because one step fills it and later steps, each with its own copy of the pointer,
    // compare against it.
    auto before = std::make_shared<std::string>();

    const auto menu = [](Object* app) { return sim::Driver().chooseMenu(app, {"Settings", "Quillmere..."}); };
    const auto click = [](const std::string& text) {
        return [text](Object* app) { return sim::Driver().click(buttonIn(settingsWindow(app), text)); };
    };
    // A missing page or list gives no rows, so the size checks fail instead of reading a list that
    // is not there.
    const auto historyRows = [](Object* app) {
        const sim::Inspector in;
        Object* page = tabPage(mainWindow(app), "History");
        const std::vector<Object*> lists = page ? in.byClass(page, MUIC_List) : std::vector<Object*>{};
        return lists.empty() ? std::vector<std::vector<std::string>>{} : in.rows(lists.front());
    };

    sim::Script script;
    script.act("history tab", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .check("the first page of 30 commits", [historyRows](Object* app) { return historyRows(app).size() == 30; })
        .act("remember the settings file",
             [file, before](Object*) {
                 *before = readText(file);
                 return sim::Result::done();
             })
        .act("open the settings", menu)
        .act("its history tab", [](Object* app) { return clickTab(settingsWindow(app), "History"); })
        .act("batch size 20",
             [](Object* app) {
                 return sim::Driver().setValue(fieldAfter(settingsWindow(app), "Batch size", MUIC_Slider), 20);
             })
        .act("relative dates", [](Object* app) { return chooseRadioEntry(settingsWindow(app), "Relative"); })
        .act("use", click("Use"))
        .check("the settings window closed", [](Object* app) { return !windowOpen(app, WindowIds::AppSettings); })
        .check("the file is as it was", [file, before](Object*) { return readText(file) == *before; })
        .act("mark the recorder",
             [record, marker](Object*) {
                 // Opened for appending to keep the calls recorded so far; the temporary stream
                 // closes at the end of the statement, so the marker is in the file before the
                 // next step triggers git.
                 std::ofstream(record, std::ios::app) << marker << "\n";
                 return sim::Result::done();
             })
        .act("changes tab", [](Object* app) { return clickTab(mainWindow(app), "Changes"); })
        .act("refresh", [](Object* app) { return sim::Driver().click(buttonShowing(app, "Refresh")); })
        .act("history tab again", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .waitFor(
            "the history shows 20 commits", [historyRows](Object* app) { return historyRows(app).size() == 20; }, 5000)
        .check("the file is still as it was", [file, before](Object*) { return readText(file) == *before; })
        .act("log", ProgramReport::outputLog)
        .act("open the settings again", menu)
        .act("save", click("Save"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string recorded = readText(calls());
    // Has to stop the test here: without the marker, the substr below would start at npos and
    // throw.
    ASSERT_TRUE(holds(recorded, marker + "\n")) << recorded;
    const std::string used = recorded.substr(recorded.find(marker));
    const std::vector<std::string> beforeUse = historyReads(recorded.substr(0, recorded.find(marker)));
    const std::vector<std::string> afterUse = historyReads(used);
    // With no reads the loop below would pass without checking anything.
    ASSERT_FALSE(beforeUse.empty()) << recorded;
    for (const std::string& read : beforeUse) {
        EXPECT_TRUE(holds(read, "[--date=local][-50][--skip=0]")) << read;
    }
    ASSERT_EQ(afterUse.size(), 1u) << used;
    EXPECT_EQ(afterUse.front(), "[log][--encoding=UTF-8][--pretty=%H%n%an%n%ad%n%s][--date=relative][-20][--skip=0]");
    // The output log tells the same command.
    EXPECT_TRUE(holds(run.standardOutput,
                      "|info| > git --no-pager log --encoding=UTF-8 --pretty=%H%n%an%n%ad%n%s "
                      "--date=relative -20 "
                      "--skip=0\n"))
        << run.standardOutput;

    // The second visit to the settings changes nothing before "Save", so these values also show
    // that the window opened with what "Use" had set.
    const nlohmann::json saved = nlohmann::json::parse(readText(settingsFile()));
    EXPECT_EQ(saved["history"]["logBatchSize"], 20);
    EXPECT_EQ(saved["history"]["logDateFormat"], "relative");
}

}  // namespace
