// Whole-program runs of the program itself: its entry, linked from the
// program's own object with main renamed (app/CMakeLists.txt).

#include <standin/program.h>

extern "C" int quillmere_program_main(int argc, char** argv);

namespace sim {

namespace {
constexpr const char* ProgramName = "Quillmere";
}

ProgramResult runProgram(const ProgramOptions& options, Script script)
{
    return runProgram(options, std::move(script), &quillmere_program_main, ProgramName);
}

ProgramResult runProgram(const ProgramOptions& options, const std::string& scriptText)
{
    return runProgram(options, scriptText, &quillmere_program_main, ProgramName);
}

}  // namespace sim
