// Whole-program runs of the program itself: its entry, linked from the
// program's own object with main renamed (app/CMakeLists.txt).

#include <standin/program.h>

#include <algorithm>

#include <gtest/gtest.h>

extern "C" int quillmere_program_main(int argc, char** argv);

namespace sim {

namespace {
constexpr const char* ProgramName = "Quillmere";
}

// A run killed at its deadline fails the test whatever the test checks.
ProgramResult failedIfNotEnded(ProgramResult result)
{
    const bool ended = std::find(result.failedChecks.begin(), result.failedChecks.end(),
                                 ProgramNotEnded) == result.failedChecks.end();
    EXPECT_TRUE(ended) << ProgramNotEnded;
    return result;
}

ProgramResult runProgram(const ProgramOptions& options, Script script)
{
    return failedIfNotEnded(runProgram(options, std::move(script), &quillmere_program_main, ProgramName));
}

ProgramResult runProgram(const ProgramOptions& options, const std::string& scriptText)
{
    return failedIfNotEnded(runProgram(options, scriptText, &quillmere_program_main, ProgramName));
}

}  // namespace sim
