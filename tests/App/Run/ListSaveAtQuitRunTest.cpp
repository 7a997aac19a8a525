#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <standin/inspector.h>
#include <standin/program.h>
#include <standin/script.h>

#include "support/ProgramWorld.hpp"

extern "C" int quillmere_program_main(int argc, char** argv);

namespace {

const std::string SavedListFile = "settings/quillmere.repositories.json";

// The program's own main, then every requester it showed, on the standard
// output for the test to read: the last ones come after the script's end.
int mainThenRequesters(int argc, char** argv)
{
    const int status = quillmere_program_main(argc, argv);
    for (const sim::RequesterRecord& requester : sim::Inspector().requesters()) {
        std::cout << "requester: " << requester.body << std::endl;
    }
    return status;
}

// The list (and the current repository in it) is written when the program
// quits; a list that cannot be written then is shown as after Add or
// Remove, before the program ends, not only on the standard error.
TEST(ListSaveAtQuit, AListThatCannotBeSavedAtTheEndIsShown)
{
    ProgramWorld world;
    sim::Script script;
    script.act("take the list's place", [&world](Object*) {
        const std::string list = world.programDir.file(SavedListFile);
        std::filesystem::remove(list);
        std::filesystem::create_directory(list);
        return sim::Result::done();
    });
    const sim::ProgramResult run =
        sim::runProgram(world.options(), std::move(script), &mainThenRequesters, "Quillmere");

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string shown = "requester: The repository list could not be saved to PROGDIR:" + SavedListFile +
                              ":\nobject is not of required type\n";
    EXPECT_NE(run.standardOutput.find(shown), std::string::npos) << run.standardOutput;
}

}  // namespace
