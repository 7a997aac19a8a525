#pragma once

#include <functional>
#include <string>
#include <vector>

#include <standin/program.h>

#include "GitFixture.hpp"
#include "TemporaryDirectory.hpp"

// A whole-program run in a world of its own: git repositories with a private
// HOME and git identity (GitFixture), the program's directory (PROGDIR:),
// a T: kept for the test to look at, and a drawer of stub programs, first on
// PATH, each of which records its working directory and arguments.
//
//   ProgramWorld world;
//   world.git.init();
//   world.useRepository();                    // current in the list file
//   world.addStub("cli");
//   const sim::ProgramResult run = world.run(sim::parseScript("menu Project Quit\n"));
class ProgramWorld {
public:
    ProgramWorld();

    // The fixture's current repository as the only entry of the program's
    // repository list, current.
    void useRepository();
    // The repository list holds this entry, current, at a path that may not
    // exist.
    void writeRepositoryList(const std::string& name, const std::string& platformPath);
    // The "external" settings group.
    void writeExternalSettings(const std::string& cli, const std::string& editor);

    // A program of that name on PATH that writes its working directory and
    // then each argument, one a line, to its record.
    void addStub(const std::string& name);
    bool stubRan(const std::string& name) const;
    // Working directory first, then the arguments.
    std::vector<std::string> stubRecord(const std::string& name) const;

    // Options: the world's PROGDIR:, T:, environment (PATH with the stubs
    // first), and the arguments.
    sim::ProgramOptions options(const std::vector<std::string>& args = {}) const;
    sim::ProgramResult run(sim::Script script, const std::vector<std::string>& args = {}) const;
    sim::ProgramResult run(const std::string& scriptText, const std::vector<std::string>& args = {}) const;

    GitFixture git;
    TemporaryDirectory programDir;
    TemporaryDirectory temporary;  // T:
    TemporaryDirectory stubs;
};

// Script actions that show, on the run's standard output, what happened
// inside it, for the test to read from the result.
namespace ProgramReport {

// "requester: " and the body of every requester shown so far (escapes kept).
sim::Result requesters(Object* app);
// "log: " and every row of the output log as plain text.
sim::Result outputLog(Object* app);
// "url: " and every address given to openurl.library so far.
sim::Result openedAddresses(Object* app);

}  // namespace ProgramReport

// Queues a return id as a menu item or button hands it to the run loop.
sim::Result queueReturnId(Object* app, ULONG id);
