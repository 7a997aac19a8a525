/*
 * Runs the application's migrations in a throw-away program directory and compares both what they
 * print and what they leave on disk. Three steps run in a fixed order: old status images are
 * deleted, the settings drawer is created, and the old repository list is moved into that drawer.
 * The tests call run() for the whole with its framing lines, migrate() for the numeric result, or
 * the first step alone. Output is compared in full, so rewording a message means changing it here
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Repositories/ProgramDirectory.hpp"
#include "Core/AppMigrations.hpp"

namespace {

class Migrations : public ::testing::Test {
protected:
    std::string run()
    {
        ::testing::internal::CaptureStdout();
        AppMigrations().run();
        return ::testing::internal::GetCapturedStdout();
    }

    ProgramDirectory dir;
};

// What the three steps print when they find nothing to do: no "going to" line between start and
// finish. Tests add the framing lines of run() around it.
const std::string stepsOk = "App Migration [1] started\n"
                            "App Migration [1] finished OK\n"
                            "App Migration [2] started\n"
                            "App Migration [2] finished OK\n"
                            "App Migration [3] started\n"
                            "App Migration [3] finished OK\n";

TEST_F(Migrations, CurrentInstallationOnlyReportsProgress)
{
    // The list is already in its new place and the image lies in images/status, not directly in
    // images, so no step has work. Step 1 must not touch an image of the same name in the deeper
    // drawer.
    dir.write("settings/quillmere.repositories.json", "{}");
    dir.write("images/status/added.20x20.png", "png");
    EXPECT_EQ(run(), "App Migrations in progress ... \n" + stepsOk + "App Migrations done!\n");
    EXPECT_TRUE(dir.exists("images/status/added.20x20.png"));
}

TEST_F(Migrations, OldStatusImagesPresentAreAnnouncedAndDeleted)
{
    // Modified is written first, yet the expected output names added first, so the order of
    // deletion does not come from the order of creation. The logo beside them has to survive.
    dir.write("images/modified.20x20.png", "a");
    dir.write("images/added.20x20.png", "b");
    dir.write("images/logo.png", "c");
    dir.makeDirectory("settings");

    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(AppMigrations().deleteOldStatusImages());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "App Migration [1] started\n"
              "going to delete: PROGDIR:images/added.20x20.png\n"
              "going to delete: PROGDIR:images/modified.20x20.png\n"
              "App Migration [1] finished OK\n");
    EXPECT_FALSE(dir.exists("images/added.20x20.png"));
    EXPECT_FALSE(dir.exists("images/modified.20x20.png"));
    EXPECT_TRUE(dir.exists("images/logo.png"));
}

TEST_F(Migrations, OldInstallationGetsItsDrawerAndItsListMoved)
{
    const std::string oldList = R"({"repositories":[{"kind":"git","name":"a","path":"work:a"}]})";
    dir.write("quillmere.repositories.yaml", oldList);

    ::testing::internal::CaptureStdout();
    // Success gives the number of the last step, 3. A failure gives the failed step's number
    // negated, such as -2 further down.
    EXPECT_EQ(AppMigrations().migrate(), 3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "App Migration [1] started\n"
              "App Migration [1] finished OK\n"
              "App Migration [2] started\n"
              "going to create directory: PROGDIR:settings\n"
              "App Migration [2] finished OK\n"
              "App Migration [3] started\n"
              "going to create move/rename file from PROGDIR:quillmere.repositories.yaml into "
              "PROGDIR:settings/quillmere.repositories.json\n"
              "App Migration [3] finished OK\n");
    // The content is the same to the byte: the file gets a new place and a new ending but is not
    // converted.
    EXPECT_EQ(dir.read("settings/quillmere.repositories.json"), oldList);
    EXPECT_FALSE(dir.exists("quillmere.repositories.yaml"));
}

TEST_F(Migrations, BothListsPresentMovesNothing)
{
    dir.write("quillmere.repositories.yaml", "old");
    dir.write("settings/quillmere.repositories.json", "new");
    // Step 3 still counts as OK and does not mention the old file: an existing new list is never
    // overwritten.
    EXPECT_EQ(run(), "App Migrations in progress ... \n" + stepsOk + "App Migrations done!\n");
    EXPECT_EQ(dir.read("quillmere.repositories.yaml"), "old");
    EXPECT_EQ(dir.read("settings/quillmere.repositories.json"), "new");
}

TEST_F(Migrations, SettingsThatIsAFileFailsStepTwoAndSkipsStepThree)
{
    // A file takes the name that the drawer needs, so step 2 cannot create it.
    dir.write("settings", "not a drawer");
    dir.write("quillmere.repositories.yaml", "old");

    ::testing::internal::CaptureStdout();
    AppMigrations migrations;
    EXPECT_EQ(migrations.migrate(), -2);
    ::testing::internal::GetCapturedStdout();

    // The second run repeats the failure, since the first one changed nothing. Step 3 leaves no
    // line at all because the sequence ends at the first step that fails.
    EXPECT_EQ(run(), "App Migrations in progress ... \n"
                     "App Migration [1] started\n"
                     "App Migration [1] finished OK\n"
                     "App Migration [2] started\n"
                     "going to create directory: PROGDIR:settings\n"
                     "App Migration [2] FAILED\n"
                     "App Migrations failed!\n");
    EXPECT_EQ(dir.read("settings"), "not a drawer");
    EXPECT_TRUE(dir.exists("quillmere.repositories.yaml"));
}

}  // namespace
