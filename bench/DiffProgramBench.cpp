// Showing a file's diff as a person waits for it: the built program is
// started in its drawer on a repository whose big.txt has lines of one
// character, every one changed (a diff of 40,000 or 80,000 rows), with the
// diff form (line or word) set in its settings. Its script waits for the
// shell page, selects a file with a small diff, then selects big.txt
// between two `echo` marks; the time from the first mark (the program idle,
// the small diff shown) to the second (that list cleared, the big diff's
// filled and the window laid out, the program asking for its next step) is
// set beside raw git running every
// command line that the program ran for the select as the program runs
// them: those it starts together at once (the word form's word diff and the
// line form it is checked against), the others one after the other, each
// started directly (posix_spawnp, both streams read). The command lines,
// and which ran together, are learnt once from a run whose git is a wrapper
// that records when each starts and ends. The program and raw git take
// turns and swap places every round; the figure is the median of the
// rounds' ratios, which a busy machine upsets less than the times, beside
// their quartiles. Goal: at most 1.3 times raw git.
//
// Memory: the program's own resident peak (VmHWM, its children not
// counted), read at the second mark, of the big diff and of a one-line
// diff in the same form (the fixed part: the start and what a first diff
// sets up); the difference is the part the rows cost. Goal: at most 5 times
// git's output (all the select's commands) plus 64 bytes a row.
// QUILLMERE_BENCH_ROUNDS (default 31: the median's verdict no longer turns
// from run to run on a quiet machine) sets the rounds; QUILLMERE_BENCH_SCALE
// divides the sizes. QUILLMERE_BENCH_PROGRAM names another built program to
// time (a build of an earlier commit, for a figure before a change; its
// libraries found through LD_LIBRARY_PATH when they lie elsewhere).

#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchWorld.hpp"
#include "ProgramRun.hpp"
#include "RawGit.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double Goal = 1.3;
constexpr double MemoryFactor = 5;
constexpr double BytesPerRow = 64;

const std::string SelectMark = "quillmere-bench-before-select";
const std::string ShownMark = "quillmere-bench-diff-shown";

// A file of lines of one character, each changed: its diff has a removed
// and an added row for each line.
struct ShortLines {
    std::string committed;
    std::string changed;

    explicit ShortLines(int lines)
    {
        for (int i = 0; i < lines; ++i) {
            committed += static_cast<char>('a' + i % 26);
            committed += '\n';
            changed += static_cast<char>('A' + i % 26);
            changed += '\n';
        }
    }
};

// A repository with a file to select after another, in a program directory
// of its own whose repository list names it as current and whose settings
// ask for the diff form.
struct Case {
    Case(const bench::BenchDirectory& temporary, const std::string& name, int lines, bool wordForm)
        : name(name), rows(2 * static_cast<std::size_t>(lines))
    {
        tree = temporary.root / ("tree-" + name);
        fs::create_directories(tree);
        const ShortLines big(lines);
        temporary.git("git init -q", tree);
        bench::writeFile(tree / "big.txt", big.committed);
        bench::writeFile(tree / "first.txt", "first\nsecond\n");
        temporary.git("git add big.txt first.txt", tree);
        temporary.git("git commit -q -m big", tree);
        bench::writeFile(tree / "big.txt", big.changed);
        bench::writeFile(tree / "first.txt", "first\n2nd\n");
        programDirectory = temporary.root / ("program-" + name);
        fs::create_directories(programDirectory / "settings");
        bench::writeFile(programDirectory / "settings/quillmere.repositories.json",
                         "{\"repositories\":[{\"current\":\"\",\"kind\":\"git\",\"name\":\"tree\",\"path\":\"" +
                             bench::platformPathOf(tree.string()) + "\"}]}");
        bench::writeFile(programDirectory / "settings/quillmere.json",
                         std::string("{\"diff\":{\"accuracyMode\":\"") + (wordForm ? "word" : "line") + "\"}}");
        script = temporary.root / ("select-" + name + ".script");
        // The shell page starts beside the program and, once its shell is
        // there, the window's next layout fits its terminal (the fonts loaded
        // then): the script waits for it first, so that the select timed is
        // one of a program in use, never one that also lays out a new page.
        bench::writeFile(script, "tab \"Shell\"\nclick @CliG\ntab \"Output\"\nselect \"Changes\" \"first.txt\"\n"
                                 "echo settled\necho " +
                                     SelectMark + "\nselect \"Changes\" \"big.txt\"\necho " + ShownMark + "\n");
    }

    std::string name;
    std::size_t rows = 0;  // the big diff's removed and added rows
    fs::path tree;
    fs::path programDirectory;
    fs::path script;
    std::vector<bench::GitRun> commands;
    std::size_t outputBytes = 0;
};

// The program timed: this build's, or the one QUILLMERE_BENCH_PROGRAM names.
std::string programFile()
{
    const char* other = std::getenv("QUILLMERE_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : QUILLMERE_PROGRAM_FILE;
}

// One run of the program: the time between the marks and its own peak.
struct ProgramRun {
    double ms = 0;
    std::size_t peak = 0;
};

// Runs the program; at watch (when given) the log's size at each mark.
ProgramRun runProgram(const Case& c, const std::string& pathPrefix = "", const fs::path& log = {},
                      std::size_t* logAtMarks = nullptr)
{
    const std::string program = programFile();
    Clock::time_point selected{};
    Clock::time_point shown{};
    pid_t pid = 0;
    ProgramRun result;
    bench::RunOptions options;
    options.environment = bench::programEnvironment(c.programDirectory, c.script, pathPrefix);
    options.started = [&pid](pid_t started) { pid = started; };
    options.watchOutput = [&](std::string_view output) {
        if (selected == Clock::time_point{} && output.find(SelectMark + "\n") != std::string_view::npos) {
            selected = Clock::now();
            if (logAtMarks != nullptr) {
                logAtMarks[0] = bench::fileSize(log);
            }
        }
        if (shown == Clock::time_point{} && output.find(ShownMark + "\n") != std::string_view::npos) {
            shown = Clock::now();
            result.peak = bench::statusBytes("VmHWM:", std::to_string(pid));
            if (logAtMarks != nullptr) {
                logAtMarks[1] = bench::fileSize(log);
            }
        }
    };
    const bench::RawRun run = bench::runRaw({program}, fs::path(program).parent_path().string(), options);
    if (shown == Clock::time_point{} || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 ||
        run.error.view().find("fail") != std::string_view::npos) {
        std::cerr << run.output << run.error << "\n";
        throw std::runtime_error("the program did not show the diff");
    }
    result.ms = std::chrono::duration<double, std::milli>(shown - selected).count();
    return result;
}

void learnCommands(const bench::BenchDirectory& temporary, Case& c)
{
    const fs::path wrapper = temporary.root / ("git-wrapper-" + c.name);
    const fs::path log = temporary.root / ("git-commands-" + c.name);
    bench::writeGitWrapper(wrapper, log);
    std::size_t marks[2] = {0, 0};
    runProgram(c, wrapper.string(), log, marks);
    // The select's commands are those after the small diff's: the log's size
    // at the select's mark is read when its line is seen, and on a busy
    // machine the select's gits may have been logged by then.
    c.commands = bench::recordedCommands(log, 0, marks[1]);
    const auto namesSmallDiff = [](const bench::GitRun& run) {
        return std::any_of(run.words.begin(), run.words.end(),
                           [](const std::string& word) { return word.find("first.txt") != std::string::npos; });
    };
    const auto last = std::find_if(c.commands.rbegin(), c.commands.rend(), namesSmallDiff);
    c.commands.erase(c.commands.begin(), last.base());
    if (c.commands.empty()) {
        throw std::runtime_error("the select ran no git command");
    }
    c.commands.front().withPrevious = false;
    for (const bench::GitRun& run : c.commands) {
        c.outputBytes += bench::runRaw(run.words, run.directory).output.size();
    }
}

bench::BenchDirectory& temporary()
{
    static bench::BenchDirectory instance;
    return instance;
}

void timeSelect(benchmark::State& state, Case& c, const Case& tiny)
{
    learnCommands(temporary(), c);
    std::vector<double> programs;
    std::vector<double> raws;
    std::vector<double> ratios;
    std::vector<double> peaks;
    std::vector<double> fixedPeaks;
    bool programFirst = true;
    for (auto _ : state) {
        ProgramRun program;
        double raw = 0;
        bench::takeTurns(
            programFirst, [&] { program = runProgram(c); }, [&] { raw = bench::rawGitMs(c.commands); });
        programs.push_back(program.ms);
        raws.push_back(raw);
        ratios.push_back(program.ms / raw);
        peaks.push_back(static_cast<double>(program.peak));
        fixedPeaks.push_back(static_cast<double>(runProgram(tiny).peak));
        state.SetIterationTime(program.ms / 1000.0);
    }
    const double program = bench::medianOf(programs);
    const double raw = bench::medianOf(raws);
    const double ratio = bench::medianOf(ratios);
    std::sort(ratios.begin(), ratios.end());
    const double lowerQuartile = ratios.empty() ? 0 : ratios[ratios.size() / 4];
    const double upperQuartile = ratios.empty() ? 0 : ratios[ratios.size() * 3 / 4];
    const double peak = bench::medianOf(peaks);
    const double fixed = bench::medianOf(fixedPeaks);
    const double rowsPart = std::max(0.0, peak - fixed);
    const double rows = static_cast<double>(std::max<std::size_t>(c.rows, 1));
    const double memoryGoal = MemoryFactor * static_cast<double>(c.outputBytes) + BytesPerRow * rows;
    state.counters["program_ms"] = program;
    state.counters["raw_git_ms"] = raw;
    state.counters["program_per_raw_git"] = ratio;
    state.counters["git_commands"] = static_cast<double>(c.commands.size());
    const auto turns = static_cast<std::size_t>(std::count_if(
        c.commands.begin(), c.commands.end(), [](const bench::GitRun& run) { return !run.withPrevious; }));
    state.counters["peak_fixed_bytes"] = fixed;
    state.counters["peak_rows_bytes"] = rowsPart;
    std::printf("\n%s: select to diff shown %.1f ms  raw git %.1f ms (%zu commands in %zu turns)\n"
                "  ratio to raw git %.3f (quartiles %.3f-%.3f; goal <= %.1f) %s\n"
                "  peak memory: fixed %.1f MB, rows %.1f MB (%.0f rows, %.0f bytes a row; git's output %.1f MB)\n"
                "  rows' part %.1f MB (goal <= %.0fx git's output + %.0f bytes a row = %.1f MB) %s\n",
                c.name.c_str(), program, raw, c.commands.size(), turns, ratio, lowerQuartile, upperQuartile, Goal, ratio <= Goal ? "ok" : "!!",
                fixed / 1e6, rowsPart / 1e6, rows, rowsPart / rows, static_cast<double>(c.outputBytes) / 1e6,
                rowsPart / 1e6, MemoryFactor, BytesPerRow, memoryGoal / 1e6, rowsPart <= memoryGoal ? "ok" : "!!");
    bench::printCommandsWhenTraced(c.commands);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Case>> cases;
    for (const bool wordForm : {false, true}) {
        const std::string form = wordForm ? "word" : "line";
        // The fixed part of this form: the same steps on a one-line diff.
        cases.push_back(std::make_unique<Case>(temporary(), form + "_tiny", 1, wordForm));
        const Case& tiny = *cases.back();
        for (const int lines : {20000, 40000}) {
            const std::string rows = std::to_string(2 * lines / 1000) + "k";
            cases.push_back(std::make_unique<Case>(temporary(), form + "_" + rows, lines / bench::scale(), wordForm));
            Case& big = *cases.back();
            benchmark::RegisterBenchmark(("DiffProgram/select_" + form + "_form_" + rows + "_rows").c_str(),
                                         [&big, &tiny](benchmark::State& state) { timeSelect(state, big, tiny); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(bench::rounds(31));
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
