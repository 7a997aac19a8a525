/*
 * Looks up tool types in icons got from GetDiskObject, whose list comes from an info file or from
 * an environment variable. Each icon is freed after its last lookup, since the values found point
 * into it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <proto/dos.h>
#include <proto/icon.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

TEST(Icons, ToolTypesComeFromTheInfoFileBesideTheProgram) {
    TemporaryDirectory dir;
    dir.write("Prog.info", "MOCK\r\n\nWINDOW=big\n(GITDEBUG)\n");
    standin::addAssign("Work", dir.path());
    DiskObject* icon = GetDiskObject("Work:Prog");
    ASSERT_NE(icon, nullptr);
    struct Case {
        const char* name;
        const char* value;  // nullptr: absent
    } cases[] = {
        {"MOCK", ""}, {"mock", ""}, {"WINDOW", "big"}, {"GITDEBUG", nullptr}, {"MOC", nullptr}, {"WIN", nullptr},
    };
    // A key matches in either case but only as a whole, so MOC does not find MOCK. GITDEBUG stands
    // in brackets in the file, which switches it off.
    for (const auto& c : cases) {
        STRPTR value = FindToolType(icon->do_ToolTypes, c.name);
        if (!c.value)
            EXPECT_EQ(value, nullptr) << c.name;
        else
            EXPECT_STREQ(value, c.value) << c.name;
    }
    FreeDiskObject(icon);
    EXPECT_EQ(GetDiskObject("Work:missing"), nullptr);
    EXPECT_TRUE(MatchToolValue("big|small", "SMALL"));
    EXPECT_FALSE(MatchToolValue("big|small", "sma"));
}

TEST(Icons, TheLauncherCanHandTheProgramItsToolTypes) {
    TemporaryDirectory dir;
    dir.write("tool.info", "FROMFILE\n");
    standin::setProgramDirectory(dir.path());
    SetProgramName("tool");
    // One tool type to a line. The variable replaces the file's list and does not add to it, so
    // FROMFILE is absent.
    setenv("QUILLMERE_TOOLTYPES", "GITDEBUG\nMOCK", 1);
    DiskObject* icon = GetDiskObject("PROGDIR:tool");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(FindToolType(icon->do_ToolTypes, "GITDEBUG"), nullptr);
    EXPECT_EQ(FindToolType(icon->do_ToolTypes, "FROMFILE"), nullptr);
    FreeDiskObject(icon);
    unsetenv("QUILLMERE_TOOLTYPES");
}

}  // namespace
