/*
 * Runs command lines in a temporary directory and checks the texts of both streams, the return
 * code and the judgements failed and hasErrorLine. A probe program, found through the PATH,
 * carries out its arguments in order, so one line settles what is printed, after which pause and
 * with which code it ends. Commands go through a call that waits, through background objects whose
 * results finish collects, or through an older form that uses files in T:. The last group runs
 * real git with a configuration of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "AOS/Dos/BackgroundCommand.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/ShellQuote.hpp"
#include "support/TemporaryDirectory.hpp"

using AOS::Dos::ExecutionResult;
using AOS::Dos::quoteArgument;

namespace {

// These are the beginnings that make a line count as an error line. They are handed to each call,
// so a test can pass an empty list and switch that judgement off.
const std::vector<std::string> gitPrefixes{"fatal:", "error:"};

// Commands run in a temporary directory with the probe program on the PATH.
class ExecuteSystem : public testing::Test {
protected:
    void SetUp() override
    {
        // The probe's directory goes in front, so its programs are found before others of the same
        // name. getenv gives null for an unset variable, which must not be joined to a string,
        // hence the fallback.
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (std::string(QUILLMERE_PROBE_DIR) + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }

    ExecutionResult run(const std::string& command, const std::vector<std::string>& prefixes = gitPrefixes)
    {
        return AOS::Dos::Library::ExecuteSystem(command, directory_.platformPath(), prefixes);
    }

    TemporaryDirectory directory_;
};

TEST_F(ExecuteSystem, TextsPassThroughUnchanged)
{
    // Inside quotes *n becomes a line feed, but *t is no escape and stays as two characters. So "
    // a*n*tb*n" arrives as two blanks, "a", a line feed, "*tb" and a line feed. The leading blanks
    // and the last line feed are kept.
    const auto result = run("quillmere_probe out \"  a*n*tb*n\" err \"fatal: gone*nnext*n\"");
    EXPECT_EQ(result.output.text, "  a\n*tb\n");
    EXPECT_FALSE(result.output.hasErrorLine);
    EXPECT_FALSE(result.output.failed);
    EXPECT_EQ(result.output.returnCode, 0);
    EXPECT_EQ(result.error.text, "fatal: gone\nnext\n");
    EXPECT_TRUE(result.error.hasErrorLine);
    EXPECT_FALSE(result.error.failed);
}

TEST_F(ExecuteSystem, BlankStreamsGiveEmptyTexts)
{
    // A stream holding nothing but blanks, tabs and line feeds counts as empty, unlike the leading
    // blanks of a text that has other characters too.
    const auto result = run("quillmere_probe out \" *n*n\t\" err \"  \"");
    EXPECT_EQ(result.output.text, "");
    EXPECT_EQ(result.error.text, "");
    EXPECT_FALSE(result.output.failed || result.output.hasErrorLine || result.error.hasErrorLine);
}

TEST_F(ExecuteSystem, ErrorLineOfTheOutputAndOfTheErrorStream)
{
    // The streams are judged differently. In the output the prefix counts on the third line; in
    // the error stream a prefix on the second line does not count, although one at the very start
    // does, as "fatal: gone" in the first test shows.
    const auto result = run("quillmere_probe out \"one*ntwo*nerror: three*n\" err \"hint: x*nfatal: y*n\"");
    EXPECT_TRUE(result.output.hasErrorLine);
    EXPECT_FALSE(result.error.hasErrorLine);
    EXPECT_FALSE(run("quillmere_probe out \"error: x\"", {}).output.hasErrorLine);
}

// The return code is the one the shell reports for the command (a warning
// such as 5 is no failure); the shell's note on the output stays for the
// output log.
TEST_F(ExecuteSystem, ReturnCodes)
{
    struct Case {
        const char* steps;
        LONG code;
        bool failed;
        const char* output;
    };
    // The codes lie on both sides of 10, the shell's usual error level: 5 passes with no note,
    // while 10 fails and adds one. A command ended by a signal has no exit code of its own; it is
    // given 20, and a note about the signal comes before the usual one.
    for (const Case& c : {Case{"exit 0", 0, false, ""}, Case{"exit 1", 1, false, ""}, Case{"exit 5", 5, false, ""},
                          Case{"exit 10", 10, true, "quillmere_probe failed returncode 10\n"},
                          Case{"exit 128", 128, true, "quillmere_probe failed returncode 128\n"},
                          Case{"signal 9", 20, true,
                               "quillmere_probe ended by signal 9 (Killed)\nquillmere_probe failed returncode 20\n"}}) {
        const auto result = run(std::string("quillmere_probe ") + c.steps);
        EXPECT_EQ(result.output.returnCode, c.code) << c.steps;
        EXPECT_EQ(result.output.failed, c.failed) << c.steps;
        EXPECT_EQ(result.output.text, c.output) << c.steps;
        // Failure is recorded with the output. The error stream's own flag stays false even for
        // the codes that fail.
        EXPECT_FALSE(result.error.failed) << c.steps;
    }
}

// What a command prints is its own text: a "failed returncode" note or an
// unknown-command note of its own decides nothing.
TEST_F(ExecuteSystem, NotesPrintedByTheCommandCountForNothing)
{
    // The second text repeats the shell's note word for word, so a judgement made by searching the
    // output would be fooled by it.
    for (const char* printed : {"build failed returncode 127", "x*nquillmere_probe failed returncode 20*n",
                                "quillmere_probe: Unknown command*n"}) {
        const auto result = run(std::string("quillmere_probe out \"") + printed + "\"", {});
        EXPECT_FALSE(result.output.failed) << printed;
        EXPECT_EQ(result.output.returnCode, 0) << printed;
    }
    // The command prints 3 but ends with 12. The code comes from its real end, and both notes stay
    // in the text, the command's own first.
    const auto both = run("quillmere_probe out \"failed returncode 3*n\" exit 12", {});
    EXPECT_TRUE(both.output.failed);
    EXPECT_EQ(both.output.returnCode, 12);
    EXPECT_EQ(both.output.text, "failed returncode 3\nquillmere_probe failed returncode 12\n");
}

TEST_F(ExecuteSystem, UnknownCommandFails)
{
    const auto result = run("quillmere-no-such-program --version");
    EXPECT_TRUE(result.output.failed);
    EXPECT_EQ(result.output.returnCode, 20);
    // The report is split: the return code note goes to the output, and the reason, an unknown
    // command, to the error stream.
    EXPECT_EQ(result.output.text, "quillmere-no-such-program failed returncode 20\n");
    EXPECT_EQ(result.error.text, "quillmere-no-such-program: Unknown command\n");
}

TEST_F(ExecuteSystem, QuotedTextsArriveAsOneLiteralArgument)
{
    // The texts hold what a shell might act on: its escape character *, quotes, redirections,
    // separators and substitutions, as well as blanks, a line feed and an empty argument that
    // could get lost.
    const std::vector<std::string> texts{"a b",  "q\"t",  "*",    "**\"", "$(id)", "`id`", "a;b|c&d",
                                         ">x",   "<y",    ">>z",  "l1\nl2", "\x1b[1m", "{}", "",
                                         " ",    "\t",    "end*", "\"",   "dev: wip", "-n"};
    std::string command = "quillmere_probe args";
    std::string expected;
    for (const auto& text : texts) {
        command += " " + quoteArgument(text);
        // The size in front makes blank and empty arguments visible: "a b" gives "3:a b" and an
        // empty text gives "0:". An argument that was split, joined or dropped would change these
        // lines.
        expected += std::to_string(text.size()) + ":" + text + "\n";
    }
    const auto result = run(command);
    EXPECT_EQ(result.output.text, expected);
    EXPECT_EQ(result.error.text, "");
    // Had one of the > texts been taken as a redirection, a file would now lie in this directory.
    EXPECT_TRUE(std::filesystem::is_empty(directory_.path()));
}

TEST_F(ExecuteSystem, RedirectionOutsideQuotesWritesTheFile)
{
    // The > stands outside the quotes and so keeps its meaning, while the file name is quoted
    // because of its blank.
    const auto result = run("quillmere_probe out data > " + quoteArgument("out file.txt"));
    EXPECT_EQ(result.output.text, "");
    EXPECT_FALSE(result.output.failed);
    EXPECT_EQ(directory_.read("out file.txt"), "data");
}

TEST_F(ExecuteSystem, LargeErrorStreamBeforeAnyOutputIsReadCompletely)
{
    // The error stream gets 1 MiB before the output gets its first byte, more than a pipe usually
    // holds. A reader that drained the output first would wait for the command while the command
    // waited for room. The output's size is 70000 bytes plus the three of "end".
    const auto result = run("quillmere_probe errbytes 1048576 outbytes 70000 out end");
    EXPECT_EQ(result.error.text.size(), 1048576u);
    EXPECT_EQ(result.output.text.size(), 70003u);
    EXPECT_TRUE(result.output.text.ends_with("end"));
}

TEST_F(ExecuteSystem, MissingDirectoryRunsNothingAndFails)
{
    const std::string missing = directory_.platformPath() + "/no/such/drawer";
    // The redirection names a full path outside the missing drawer. If the line were run in some
    // other directory instead, the marker would still appear and give it away.
    const auto result = AOS::Dos::Library::ExecuteSystem(
        "quillmere_probe out x >" + quoteArgument(directory_.platformPath() + "/marker"), missing, gitPrefixes);
    EXPECT_TRUE(result.output.failed);
    // With no command to print anything, the reason for the failure takes the place of the output
    // text.
    EXPECT_EQ(result.output.text, "AOS::Dos::LockScope::LockScope(const string&, bool) Lock(\"" + missing +
                                      "\", SHARED_LOCK) failed!");
    EXPECT_EQ(result.error.text, "");
    EXPECT_FALSE(std::filesystem::exists(directory_.file("marker")));
}

TEST_F(ExecuteSystem, RunReturnsBeforeItsCommandEnds)
{
    const auto result = run("run quillmere_probe sleep 300 out late >done");
    EXPECT_FALSE(result.output.failed);
    EXPECT_EQ(result.output.text, "");
    // This check has to come within the 300 ms the probe sleeps; finding "late" already would mean
    // that the call had waited for it.
    EXPECT_NE(directory_.read("done"), "late");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Nothing reports the end of a command started with run, so the file is polled. The five
    // seconds are only an upper limit, and a quick machine leaves the loop early.
    while (directory_.read("done") != "late" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(directory_.read("done"), "late");
}

// Commands started in the background each keep their own streams and code,
// whichever is finished first; one never finished is waited for when its
// scope ends.
TEST_F(ExecuteSystem, BackgroundCommandsKeepTheirOwnResults)
{
    using AOS::Dos::BackgroundCommand;
    const std::string directory = directory_.platformPath();
    BackgroundCommand slow("quillmere_probe sleep 200 out \"slow*n\" err \"fatal: s*n\" exit 3", directory);
    BackgroundCommand fast("quillmere_probe out \"fast*n\"", directory);
    // The command started second is collected first, while the other one still sleeps, so results
    // tied to the order of starting would be mixed up here.
    const ExecutionResult fastResult = fast.finish(gitPrefixes);
    EXPECT_EQ(fastResult.output.text, "fast\n");
    EXPECT_EQ(fastResult.error.text, "");
    const ExecutionResult slowResult = slow.finish(gitPrefixes);
    EXPECT_EQ(slowResult.output.text, "slow\n");
    EXPECT_EQ(slowResult.output.returnCode, 3);
    EXPECT_EQ(slowResult.error.text, "fatal: s\n");
    EXPECT_TRUE(slowResult.error.hasErrorLine);
    // The first finish handed the texts over, so a second one finds an empty output.
    EXPECT_EQ(slow.finish(gitPrefixes).output.text, "");

    {
        // If the destructor did not wait, the read after the brace would come about 200 ms before
        // the probe writes its text.
        const BackgroundCommand unfinished("quillmere_probe sleep 200 out late >done", directory);
    }
    EXPECT_EQ(directory_.read("done"), "late");

    // A missing directory does not stop the object from being made; the failure is reported by
    // finish, like that of a command that ran.
    const ExecutionResult missing = BackgroundCommand("quillmere_probe out x", directory + "/none").finish(gitPrefixes);
    EXPECT_TRUE(missing.output.failed);
}

// A sink sees the output as the command writes it, before the command has
// ended, each time the whole text so far; the result holds the same text,
// one longer than the first room it is read into included.
TEST_F(ExecuteSystem, BackgroundCommandFeedsItsOutputAsItComes)
{
    class Seen : public AOS::Dos::OutputSink {
    public:
        void arrived(const std::string& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } seen;
    AOS::Dos::BackgroundCommand command(
        "quillmere_probe out \"first*n\" sleep 300 out \"second*n\" outbytes 400000 err \"fatal: e*n\"",
        directory_.platformPath());
    const ExecutionResult result = command.finish(gitPrefixes, &seen);
    // "first" and "second" with their line feeds take 6 + 7 = 13 bytes, and the 400000 bytes after
    // them outgrow the first room.
    ASSERT_EQ(result.output.text.size(), 13u + 400000u);
    EXPECT_EQ(result.output.text.substr(0, 13), "first\nsecond\n");
    EXPECT_EQ(result.error.text, "fatal: e\n");
    EXPECT_TRUE(result.error.hasErrorLine);
    // The pause between the two texts gives the sink its separate calls: the first shows just
    // "first", and the last has to equal the final result.
    ASSERT_GE(seen.texts.size(), 2u);
    EXPECT_EQ(seen.texts.front(), "first\n");
    EXPECT_EQ(seen.texts.back(), result.output.text);
    // A text that did not begin with the one before it would mean that bytes already shown were
    // changed or lost.
    for (std::size_t k = 1; k < seen.texts.size(); ++k) {
        EXPECT_TRUE(seen.texts[k].starts_with(seen.texts[k - 1])) << k;
    }
}

// No terminal; the environment is the program's own, changed only by the
// variables given.
TEST_F(ExecuteSystem, ChildHasNoTerminalAndTheGivenEnvironment)
{
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::setenv("LANGUAGE", "de", 1);
    ::unsetenv("GIT_TERMINAL_PROMPT");
    const std::string line = "quillmere_probe session tty env LC_ALL env LANGUAGE env GIT_TERMINAL_PROMPT";
    EXPECT_EQ(run(line).output.text, "leader\nno tty\nLC_ALL=de_DE.UTF-8\nLANGUAGE=de\nGIT_TERMINAL_PROMPT unset\n");
    // An entry with "=" sets the variable, and a bare name such as LANGUAGE removes it. The first
    // run gave no entries and so saw the values set in this process.
    const auto changed = AOS::Dos::Library::ExecuteSystem(line, directory_.platformPath(), gitPrefixes,
                                                {"LC_ALL=C.UTF-8", "LANGUAGE", "GIT_TERMINAL_PROMPT=0"});
    EXPECT_EQ(changed.output.text, "leader\nno tty\nLC_ALL=C.UTF-8\nLANGUAGE unset\nGIT_TERMINAL_PROMPT=0\n");
}

TEST_F(ExecuteSystem, ExecuteCommandGivesTheOutput)
{
    // Both streams come back in one text: "a b" and its line feed from the output, then "c" from
    // the error stream.
    EXPECT_EQ(AOS::Dos::Library::ExecuteCommand("quillmere_probe out \"a b*n\" err c"), "a b\nc");
    EXPECT_EQ(AOS::Dos::Library::ExecuteCommand("quillmere_probe exit 0"), "");
}

// The older form with files in T:: the same judgement, files read once the
// command has ended (the probe writes after a pause), and removed after.
TEST_F(ExecuteSystem, ToFilesReadsTheCommandsStreamsWhenItHasEnded)
{
    const auto names = [] { return AOS::Dos::Library::ScanDirectory("T:", "git.#?", true); };
    // Other programs may have files in T:, so the listing is compared with an earlier one and not
    // with an empty one.
    const auto before = names();
    const auto result = AOS::Dos::Library::ExecuteSystemToFiles(
        "quillmere_probe out \"one*n\" sleep 200 out \"two*n\" err \"x*nerror: y*n\" exit 10", directory_.platformPath(),
        gitPrefixes);
    EXPECT_EQ(result.output.text, "one\ntwo\nquillmere_probe failed returncode 10\n");
    EXPECT_TRUE(result.output.failed);
    EXPECT_EQ(result.output.returnCode, 10);
    EXPECT_EQ(result.error.text, "x\nerror: y\n");
    EXPECT_FALSE(result.error.hasErrorLine);
    EXPECT_EQ(names(), before);

    testing::internal::CaptureStderr();
    const auto missing = AOS::Dos::Library::ExecuteSystemToFiles("quillmere_probe out x", directory_.platformPath() + "/none",
                                                       gitPrefixes);
    // Unlike the form without files, this one writes the failed lock to the program's own stderr,
    // which is why the test captures it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error Lock(" + directory_.platformPath() + "/none)\n");
    EXPECT_TRUE(missing.output.failed);
}

TEST(UniqueName, CarriesTaskAddressAndANewNumberEachTime)
{
    const std::string first = AOS::Dos::Library::UniqueName("git.output");
    const std::string second = AOS::Dos::Library::UniqueName("git.output");
    EXPECT_NE(first, second);
    // The task's address keeps names of different tasks apart, and the number does so for repeated
    // calls within one task.
    const std::regex form(R"(git\.output\.0x[0-9a-f]+\.[0-9]+)");
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_TRUE(std::regex_match(second, form)) << second;
}

// Real git: the user's configuration reaches it.
class ExecuteGit : public ExecuteSystem {
protected:
    void SetUp() override
    {
        ExecuteSystem::SetUp();
        // HOME and GIT_CONFIG_GLOBAL both lead to this file and the system-wide one is switched
        // off, so the machine's own git settings cannot change the results.
        directory_.write("home/.gitconfig", "[user]\n\tname = Probe Person\n\temail = probe@example.com\n");
        ::setenv("HOME", directory_.file("home").c_str(), 1);
        ::setenv("GIT_CONFIG_GLOBAL", directory_.file("home/.gitconfig").c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        ::unsetenv("XDG_CONFIG_HOME");
        directory_.makeDirectory("repo");
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // repository.
        ASSERT_FALSE(AOS::Dos::Library::ExecuteSystem("git init -q", repo(), gitPrefixes).output.failed);
    }

    std::string repo() { return directory_.platformPath() + "/repo"; }
};

TEST_F(ExecuteGit, GlobalConfigurationReachesGit)
{
    const auto result = AOS::Dos::Library::ExecuteSystem("git config --global --get user.name", repo(), gitPrefixes);
    EXPECT_EQ(result.output.text, "Probe Person\n");
}

TEST_F(ExecuteGit, FailureOfGitIsJudged)
{
    ::setenv("LANGUAGE", "de", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    const auto result = AOS::Dos::Library::ExecuteSystem("git rev-parse --verify no-such-revision", repo(), gitPrefixes);
    // Both judgements apply here: 128 is above the failure level, and the error stream begins with
    // "fatal:".
    EXPECT_TRUE(result.output.failed);
    EXPECT_EQ(result.output.returnCode, 128);
    EXPECT_EQ(result.output.text, "git failed returncode 128\n");
    EXPECT_EQ(result.error.text, "fatal: Needed a single revision\n");
    EXPECT_TRUE(result.error.hasErrorLine);
}

// Git's long output (more than a pipe holds, past the reader's huge-page
// bound, NULs and every byte value in it) reaches the program's text whole
// and in order, however git's writes fall.
TEST_F(ExecuteGit, ALongOutputArrivesWhole)
{
    std::string blob(9u << 20, '\0');
    for (std::size_t i = 0; i < blob.size(); ++i) {
        // As the multiplier alone would repeat every 256 bytes, i / 8191 shifts the pattern along
        // the 9 MiB: offset 0 holds 0 and offset 65536 holds 8. Blocks in the wrong order
        // therefore show.
        blob[i] = static_cast<char>((i * 31 + i / 8191) % 256);
    }
    directory_.write("repo/big.bin", blob);
    // The -w option stores the file as an object in the repository, without which cat-file could
    // not read it back by its id.
    const auto stored = AOS::Dos::Library::ExecuteSystem("git hash-object -w big.bin", repo(), gitPrefixes);
    ASSERT_FALSE(stored.output.failed) << stored.error.text;
    // The id is cut before its line feed, since a line feed outside quotes ends a command.
    const std::string id = stored.output.text.substr(0, stored.output.text.find('\n'));
    const auto result = AOS::Dos::Library::ExecuteSystem("git cat-file blob " + id, repo(), gitPrefixes);
    EXPECT_FALSE(result.output.failed) << result.error.text;
    ASSERT_EQ(result.output.text.size(), blob.size());
    EXPECT_TRUE(result.output.text == blob);
}

}  // namespace
