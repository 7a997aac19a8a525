/*
 * Drives the window that saves the output log: when its Save button is enabled, what the saved
 * lines look like, and what happens when the chosen name already exists. The helpers at the top
 * are the bodies of script steps. Those that take an Object* go straight into act, while those
 * that take a string are wrapped in a lambda. Each test opens the window, sets a name and then
 * either reads the button or saves; the checks afterwards use the printed text and the files on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "support/ProgramWorld.hpp"
#include "support/SavedLogLines.hpp"
#include "support/TextHolds.hpp"

namespace {


Components::SaveOutputLogWindow& saveWindow()
{
    return WindowRegistry::instance().saveOutputLog;
}

// Returns done, so a step can print and finish in one statement. endl flushes, so the line is out
// before the next step starts.
sim::Result say(const std::string& text)
{
    std::cout << text << std::endl;
    return sim::Result::done();
}

// Must run before the step that raises the requester, as the answer has to be waiting for it.
sim::Result answer(const std::string& label)
{
    sim::Driver().answerRequester(label);
    return sim::Result::done();
}

sim::Result openWindow(Object*)
{
    saveWindow().Open();
    return sim::Result::done();
}

// Passes on the driver's result, so a name that cannot be typed shows as a failure of the step.
sim::Result setName(const std::string& name)
{
    return sim::Driver().setText(saveWindow().getFileNameString().object(), name);
}

sim::Result save(Object*)
{
    return sim::Driver().click(saveWindow().getSaveButton().object());
}

sim::Result reportWindow(Object*)
{
    // Only the value 1 counts as open; anything else is reported as closed.
    return say(std::string("window ") +
               (sim::Inspector().get(saveWindow().object(), MUIA_Window_Open) == 1 ? "open" : "closed"));
}

class SaveOutputLog : public ::testing::Test {
protected:
    void SetUp() override { standin::openurl::recordOnly(); }

    // The path as the program is given it. The checks reach the same file through files.file and
    // files.read.
    std::string platformFile(const std::string& name) const { return files.platformPath() + "/" + name; }

    ProgramWorld world;
    TemporaryDirectory files;
};

TEST_F(SaveOutputLog, SaveIsEnabledForANameThatCanBeAFile)
{
    struct Case {
        std::string name;
        bool enabled;
    };
    // A name ending in "/" or ":" has no file part, and blanks alone are no name, but blanks
    // around a real name do no harm. The order makes the button change both ways: on at "log.txt",
    // off at "dir/" and on again only at the last case.
    const std::vector<Case> cases = {
        {"log.txt", true}, {"dir/", false}, {"vol:", false}, {"   ", false}, {"", false}, {"  dir/log ", true},
    };
    sim::Script script;
    script.act("open", openWindow).act("untouched", [](Object*) {
        return say(std::string("untouched ") +
                   (sim::Inspector().enabled(saveWindow().getSaveButton().object()) ? "enabled" : "disabled"));
    });
    for (const Case& c : cases) {
        // Copied into both steps, because they run inside world.run, after this loop has ended.
        const std::string name = c.name;
        script.act("type " + name, [name](Object*) { return setName(name); })
            .act("report " + name, [name](Object*) {
                // The brackets keep blank names apart in the output: "[   ]" and "[]" are
                // different lines.
                return say("[" + name + "] " +
                           (sim::Inspector().enabled(saveWindow().getSaveButton().object()) ? "enabled" : "disabled"));
            });
    }
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    // The default name is there, but Save waits for the first change.
    EXPECT_TRUE(holds(run.standardOutput, "untouched disabled\n"));
    for (const Case& c : cases) {
        EXPECT_TRUE(holds(run.standardOutput, "[" + c.name + "] " + (c.enabled ? "enabled\n" : "disabled\n")))
            << c.name;
    }
}

TEST_F(SaveOutputLog, SavedLinesKeepDateAndSeverityAsChosenAndLoseEscapes)
{
    struct Case {
        std::string name;
        bool options;
    };
    for (const Case& c : std::vector<Case>{{"both options", true}, {"no options", false}}) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so each round writes its own file and a name with a
        // blank inside is tried as well.
        const std::string file = platformFile(c.name);
        const bool options = c.options;
        sim::Script script;
        script.act("open", openWindow)
            .act("log while open",
                 [](Object*) {
                     EventBus& bus = EventBus::instance();
                     // An octal escape takes at most three digits, so "\0332" is an escape
                     // character followed by "2". Likewise "\033bbold" is the escape, its letter
                     // "b" and then the word "bold".
                     bus.publish(EventId::LogInfo,
                                 StringEventArgument("first \033bbold\033n\nsecond \033P[112233]colour\0332", false));
                     bus.publish(EventId::LogError, StringEventArgument("broken \033I[image]thing", false));
                     return sim::Result::done();
                 })
            .act("options",
                 [options](Object*) {
                     // Both checks start ticked, so the first case leaves them alone and the
                     // second clicks each once to clear it.
                     if (options) {
                         return sim::Result::done();
                     }
                     sim::Driver().click(saveWindow().getDateTimeCheck().object());
                     return sim::Driver().click(saveWindow().getSeverityCheck().object());
                 })
            .act("name", [file](Object*) { return setName(file); })
            .act("save", save)
            .act("window", reportWindow);
        const sim::ProgramResult run = world.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
        EXPECT_TRUE(holds(run.standardOutput, "window closed\n"));

        // These are ASSERTs, since the lines after them read the file and index into its rows.
        // With fewer than three rows, n - 3 would wrap round to a huge index.
        ASSERT_TRUE(std::filesystem::exists(files.file(c.name)));
        const std::string text = files.read(c.name);
        EXPECT_EQ(text.find('\033'), std::string::npos) << text;
        const std::vector<std::string> saved = textLines(text);
        ASSERT_GE(saved.size(), 4u) << text;
        const std::string info = options ? "|info| " : "";
        const std::string error = options ? "|error| " : "";
        EXPECT_TRUE(savedAs(saved.front(), options, info + "Log level: Info")) << saved.front();
        // The command's "> " is left out.
        EXPECT_TRUE(savedAs(saved[1], options, info + "git version")) << saved[1];
        // The three published lines are counted from the end, because the number of rows the start
        // logs before them is not fixed here.
        const std::size_t n = saved.size();
        EXPECT_TRUE(savedAs(saved[n - 3], options, info + "first bold")) << saved[n - 3];
        // Compared whole in both cases: the second line of a message gets neither date nor
        // severity, even with both options on.
        EXPECT_EQ(saved[n - 2], "second colour");
        // An error line is outside text: its escapes were shown, and are saved, as text.
        EXPECT_TRUE(savedAs(saved[n - 1], options, error + "broken ^[I[image]thing")) << saved[n - 1];
    }
}

// The overwrite question comes for a file and for a drawer alike; a drawer
// then cannot be written.
TEST_F(SaveOutputLog, AnExistingNameIsWrittenOnlyAfterTheQuestion)
{
    const std::string question = "requester: File exists. Are you sure to overwrite it?\n";
    struct Case {
        std::string target;
        std::vector<std::string> answers;
        std::string requesters;
        std::string window;
        std::string content;  // of the file afterwards
    };
    // Cancel must leave both the window and the old text as they were. The drawer needs two
    // answers, one for the question and one for the failure that follows it.
    const std::vector<Case> cases = {
        // An empty log saves an empty file.
        {"exists.log", {"Overwrite"}, question, "window closed\n", ""},
        {"exists.log", {"Cancel"}, question, "window open\n", "old text\n"},
        {"drawer", {"Overwrite", "Ok"}, question + "requester: Operation failed!\n", "window open\n", ""},
    };
    files.makeDirectory("drawer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + c.answers.front());
        // Written anew each round, since the first case empties the file and the Cancel case needs
        // the old text back.
        files.write("exists.log", "old text\n");
        const std::string file = platformFile(c.target);
        const std::vector<std::string> answers = c.answers;
        sim::Script script;
        script.act("open", openWindow)
            .act("empty log",
                 [](Object* app) {
                     Object* list = sim::Inspector().byUserData(app, WindowIds::OutputLog.id).front();
                     // The start has already logged rows with dates. Clearing them makes the saved
                     // content known exactly: nothing.
                     DoMethod(list, MUIM_List_Clear);
                     return sim::Result::done();
                 })
            .act("name", [file](Object*) { return setName(file); })
            .act("answers",
                 [answers](Object*) {
                     // Given in the order the requesters will come, and all before the save step
                     // that raises them.
                     for (const std::string& label : answers) {
                         answer(label);
                     }
                     return sim::Result::done();
                 })
            .act("save", save)
            .act("window", reportWindow)
            .act("requesters", ProgramReport::requesters);
        const sim::ProgramResult run = world.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
        EXPECT_TRUE(holds(run.standardOutput, c.requesters))
            << run.standardOutput;
        // Checked both ways: the search for the question alone would also pass if a failure
        // requester came after it.
        EXPECT_EQ(holds(run.standardOutput, "Operation failed!"), c.target == "drawer");
        EXPECT_TRUE(holds(run.standardOutput, c.window));
        if (c.target == "drawer") {
            // The failed save must not have put anything into the drawer either. The content field
            // of this case is not looked at.
            EXPECT_TRUE(std::filesystem::is_empty(files.file("drawer")));
        } else {
            EXPECT_EQ(files.read("exists.log"), c.content);
        }
    }
}

}  // namespace
