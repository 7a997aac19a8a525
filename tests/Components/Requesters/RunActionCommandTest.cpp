#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AOS/Dos/ShellQuote.hpp"
#include "Components/Requesters/RunActionCommand.hpp"
#include "Core/EventBus.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using AOS::Dos::quoteArgument;

// Records the output-log lines in publishing order.
class LogRecorder : public StringEventHandler {
public:
    LogRecorder()
    {
        EventBus::instance().subscribe(EventId::LogInfo, this);
        EventBus::instance().subscribe(EventId::LogError, this);
    }
    void onStringEvent(int eventId, const StringEventArgument& argument) override
    {
        lines.emplace_back(eventId, argument.text);
    }
    std::vector<std::pair<int, std::string>> lines;
};

// The bus keeps its handlers for the whole process: one recorder serves
// every test, emptied before each.
LogRecorder& recorder()
{
    static LogRecorder instance;
    return instance;
}

class RunActionCommand : public testing::Test {
protected:
    void SetUp() override { log.lines.clear(); }
    bool run(const std::string& command) { return runActionCommand(command, directory.platformPath()); }

    TemporaryDirectory directory;
    LogRecorder& log = recorder();
};

TEST_F(RunActionCommand, SuccessLogsOnlyTheCommandLine)
{
    directory.write("notes.txt", "text\n");
    const std::string command = "cp notes.txt copy.txt";
    EXPECT_TRUE(run(command));
    EXPECT_EQ(directory.read("copy.txt"), "text\n");
    EXPECT_EQ(log.lines, (std::vector<std::pair<int, std::string>>{{EventId::LogInfo, command}}));
}

// Unknown, also when "run" was to start it: the shell's note and its reason.
TEST_F(RunActionCommand, UnknownCommandFailsAndLogsTheShellsAnswer)
{
    for (const std::string command : {"quillmere-no-such-viewer file.txt", "run quillmere-no-such-viewer file.txt"}) {
        log.lines.clear();
        EXPECT_FALSE(run(command));
        EXPECT_EQ(log.lines, (std::vector<std::pair<int, std::string>>{
                                 {EventId::LogInfo, command},
                                 {EventId::LogError, "quillmere-no-such-viewer failed returncode 20\n"},
                                 {EventId::LogError, "quillmere-no-such-viewer: Unknown command\n"}}));
    }
}

TEST_F(RunActionCommand, ReturnCodesAboveNineFailAndShowTheOutputAndTheReason)
{
    EXPECT_FALSE(run("sh -c \"echo partial; echo cannot open display >&2; exit 20\""));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1].first, EventId::LogError);
    EXPECT_NE(log.lines[1].second.find("partial"), std::string::npos);
    EXPECT_NE(log.lines[1].second.find("failed returncode 20"), std::string::npos);
    EXPECT_EQ(log.lines[2], std::make_pair(EventId::LogError, std::string("cannot open display\n")));
}

TEST_F(RunActionCommand, WarningReturnCodesAndErrorTextAloneAreNoFailure)
{
    // Below 10 the platform counts a return code as a warning.
    EXPECT_TRUE(run("sh -c \"echo warning >&2; exit 5\""));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(RunActionCommand, EmptyCommandLogsNoCommandLine)
{
    const bool ran = run("");
    for (const auto& [id, text] : log.lines) {
        EXPECT_NE(id, EventId::LogInfo);
        EXPECT_FALSE(text.empty());
    }
    // Whatever the run gives: a failure is logged, a success is silent.
    EXPECT_EQ(log.lines.empty(), ran);
}

TEST_F(RunActionCommand, MissingDirectoryFailsWithItsReason)
{
    EXPECT_FALSE(runActionCommand("cp a b", directory.platformPath() + "/no/such/drawer"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].first, EventId::LogError);
    EXPECT_FALSE(log.lines[1].second.empty());
}

// Callers build their lines from file names with the shell quoting helper:
// whatever the name holds, it reaches the command as one argument and
// redirects or adds nothing.
TEST_F(RunActionCommand, QuotedHostileFileNamesStayOneArgument)
{
    const std::vector<std::string> names{
        "two words.txt", "quote\"d.txt", "star*.txt",  "**", "line\nfeed.txt", ">redirect.txt",
        "a;b|c&d.txt",   "$(id).txt",    "`id`.txt",   "*n*e*\"", "tab\there",  "esc\x1b[1m.txt",
        ">>x <y",        "end\"",         "\"",         " lead and trail ",
    };
    for (const std::string& name : names) {
        directory.write(name, "content of " + name);
        ASSERT_TRUE(run("cp " + quoteArgument(name) + " copy")) << name;
        EXPECT_EQ(directory.read("copy"), "content of " + name) << name;

        // Nothing but the file and its copy exists: no redirection made a file.
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            entries.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(entries.size(), 2u) << name;
        std::filesystem::remove(directory.file(name));
        std::filesystem::remove(directory.file("copy"));
    }
}

}  // namespace
