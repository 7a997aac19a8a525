// Logs 100k lines into the output log, as texts of 1000 lines and as 100k
// one-line events, and prints the time per line at the start and near the
// end. Goal: a line near the end costs at most twice what it costs at the
// start, since the log keeps every line.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run;
// QUILLMERE_BENCH_ROUNDS (default 1) fills the log that many times, cleared
// between, and prints the medians.
// Cases (for --benchmark_list_tests and --benchmark_filter): texts_of_1000_lines,
// one_line_events, insert_and_jump.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <proto/muimaster.h>
#include <standin/dos.h>

#include "BenchWorld.hpp"
#include "TimedToolOptions.hpp"
#include "Components/Bottom/BottomPanel.hpp"
#include "Core/EventBus.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Operation>
double nanoseconds(const Operation& operation)
{
    const auto begin = Clock::now();
    operation();
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

// Per line: the first and the last block of `blocks` blocks of `perBlock`
// lines each, logged through `logBlock`.
template <typename LogBlock>
std::pair<double, double> firstAndLast(int blocks, int perBlock, const LogBlock& logBlock)
{
    double first = 0;
    double last = 0;
    for (int block = 0; block < blocks; ++block) {
        const double time = nanoseconds([&] { logBlock(block); });
        if (block == 0) {
            first = time / perBlock;
        }
        if (block == blocks - 1) {
            last = time / perBlock;
        }
    }
    return {first, last};
}

void report(const char* name, std::pair<double, double> times)
{
    std::printf("%-22s start %8.0f ns/line  end %8.0f ns/line  ratio %.2f (goal <= 2)\n", name, times.first,
                times.second, times.second / times.first);
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::TimedToolOptions options(argc, argv, {"texts_of_1000_lines", "one_line_events", "insert_and_jump"});
    if (const auto code = options.endNow()) {
        return *code;
    }
    const int lines = 100000 / bench::scale();
    const int perBlock = 1000;
    const int blocks = lines / perBlock;

    static bench::BenchDirectory temporary;
    std::filesystem::create_directories(temporary.root / "program/settings");
    standin::setProgramDirectory((temporary.root / "program").string());

    MuiMasterBaseScope muiMaster;
    std::string text;
    for (int i = 0; i < perBlock; ++i) {
        text += "a line of git output, as long as many " + std::to_string(i) + "\n";
    }
    // The bus keeps its handlers: one panel serves every run, cleared between.
    Components::BottomPanel panel;
    const std::string line = "git --no-pager status --short --branch";
    const int roundCount = bench::rounds(1);
    std::vector<double> textRatios;
    std::vector<double> eventRatios;
    for (int round = 1; round <= roundCount; ++round) {
        if (roundCount > 1) {
            std::printf("round %d\n", round);
        }
        if (options.runs("texts_of_1000_lines")) {
            panel.OnImageButtonAClick();
            const auto texts = firstAndLast(blocks, perBlock, [&](int) {
                EventBus::instance().publish(EventId::LogOutput, StringEventArgument(text, true));
            });
            report("texts of 1000 lines", texts);
            textRatios.push_back(texts.second / texts.first);
        }
        if (options.runs("one_line_events")) {
            panel.OnImageButtonAClick();
            const auto events = firstAndLast(blocks, perBlock, [&](int) {
                for (int i = 0; i < perBlock; ++i) {
                    EventBus::instance().publish(EventId::LogCommand, StringEventArgument(line, true));
                }
            });
            report("one-line events", events);
            eventRatios.push_back(events.second / events.first);
        }
    }
    if (roundCount > 1 && !textRatios.empty() && !eventRatios.empty()) {
        std::printf("median of %d rounds: texts ratio %.2f, one-line events ratio %.2f (goal <= 2)\n", roundCount,
                    bench::median(textRatios), bench::median(eventRatios));
    }
    // Where a line's time goes once the log is long: the list's own insert
    // and jump, without the panel.
    const MUI::List list = panel.getOutputList();
    if (options.runs("insert_and_jump")) {
        std::printf("at %ld entries: insert %.0f ns, jump %.0f ns\n", static_cast<long>(list.getEntries()),
                    nanoseconds([&] {
                        for (int i = 0; i < perBlock; ++i) {
                            list.InsertSingleBottom(line);
                        }
                    }) / perBlock,
                    nanoseconds([&] {
                        for (int i = 0; i < perBlock; ++i) {
                            MUI::List(list).Jump(MUIV_List_Jump_Bottom);
                        }
                    }) / perBlock);
    }
    MUI_DisposeObject(panel.object());
    MUI::CustomClassManagerCore::instance().clear();
    return 0;
}
