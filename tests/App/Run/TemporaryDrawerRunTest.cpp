#include <gtest/gtest.h>

#include <string>

#include <standin/script.h>

#include "support/ProgramWorld.hpp"

namespace {

// A T: that cannot be made (the host's temporary directory takes no new
// drawer; nothing can be made in /proc, not even by root) is said once at
// the start, in a requester and in the output log, and T: names nothing:
// no drawer that other users share stands in for it.
TEST(TemporaryDrawerRun, ATemporaryDrawerThatCannotBeMadeIsReportedAtStart)
{
    ProgramWorld world;
    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    script.act("log", ProgramReport::outputLog);
    sim::ProgramOptions options = world.options();
    options.temporaryDirectory.reset();
    options.environment["TMPDIR"] = "/proc";
    const sim::ProgramResult run = sim::runProgram(options, std::move(script));

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string out = run.standardOutput;
    const std::string shown = "requester: The temporary drawer T: could not be made";
    EXPECT_NE(out.find(shown), std::string::npos) << out;
    EXPECT_EQ(out.find(shown), out.rfind(shown)) << "said once";
    EXPECT_NE(out.find("|error| : The temporary drawer T: could not be made"), std::string::npos) << out;
}

// With T: there, nothing is said.
TEST(TemporaryDrawerRun, NothingIsSaidWhenTheTemporaryDrawerIsThere)
{
    ProgramWorld world;
    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("temporary drawer"), std::string::npos) << run.standardOutput;
}

}  // namespace
