#include <gtest/gtest.h>

#include <string>

#include <standin/script.h>

#include "support/ProgramWorld.hpp"

namespace {

const std::string ListFile = "settings/quillmere.repositories.json";
const std::string SettingsFile = "settings/quillmere.json";

// A repository list the program cannot read and a settings file with one
// bad colour: the program starts with the empty list and the other
// settings, says once which file it could not read, and keeps that file
// aside before it writes the list at its end.
TEST(UnreadableFilesRun, TheProgramStartsSaysWhyAndKeepsTheFile)
{
    ProgramWorld world;
    const std::string list = R"({"Repositories":[{"kind":"git","name":"a","path":"work:a"}]})";
    const std::string settings = R"({"diff":{"colors":{"added":"zz"}},"history":{"logBatchSize":7}})";
    world.programDir.write(ListFile, list);
    world.programDir.write(SettingsFile, settings);

    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    script.act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = world.run(std::move(script));

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError.find("Exception"), std::string::npos) << run.standardError;
    const std::string shown = "requester: PROGDIR:" + ListFile + " could not be read:";
    const std::string out = run.standardOutput;
    EXPECT_EQ(out.find(shown), out.rfind(shown)) << "said once";
    EXPECT_NE(out.find(shown), std::string::npos) << out;
    EXPECT_NE(out.find("kept as PROGDIR:" + ListFile + ".unreadable-1."), std::string::npos) << out;
    EXPECT_NE(out.find("|error| PROGDIR:" + ListFile + " could not be read"), std::string::npos) << out;
    // The settings file was read: no word about it.
    EXPECT_EQ(out.find(SettingsFile + " could not be read"), std::string::npos) << out;

    EXPECT_EQ(world.programDir.read(ListFile + ".unreadable-1"), list);
    EXPECT_EQ(world.programDir.read(ListFile), R"({"repositories":null})");
    EXPECT_EQ(world.programDir.read(SettingsFile), settings);
}

}  // namespace
