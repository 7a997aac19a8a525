#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dos/dos.h>
#include <dos/hostcommand.h>
#include <proto/dos.h>

#include "support/TemporaryDirectory.hpp"

namespace {

// Which commands the shell starts as host programs, which read host paths
// only, and which as its built-ins and the platform's own programs.
TEST(HostCommand, TellsHostProgramsFromThePlatformsOwn)
{
    TemporaryDirectory dir;
    dir.write("bin/tool", "#!/bin/sh\n");
    std::filesystem::permissions(dir.file("bin/tool"), std::filesystem::perms::owner_all);
    const BPTR drawer = Lock(dir.platformPath().c_str(), SHARED_LOCK);
    ASSERT_NE(drawer, 0);

    struct Case {
        std::string line;
        bool host;
    };
    const std::vector<Case> cases{
        {"sh", true},
        {"run sh", true},
        {"run DETACH sh -c x", true},
        {"SYS:bin/sh", true},
        {"\"sh\" \"colon:name.txt\"", true},
        {"bin/tool", true},  // a path, from the drawer
        {"multiview", false},
        {"run multiview x.txt", false},
        {"run DETACH sys:Applications/Vessmark/Vessmark", false},
        {"SYS:Applications/Vessmark/Vessmark a.txt", false},
        {"cli", false},
        {"open", false},
        {"newshell", false},
        {"run", false},
        {"run DETACH", false},
        {"", false},
        {"quillmere-no-such-program", false},
        {"\"sh", false},  // no line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHostCommand(c.line.c_str(), drawer) != 0, c.host) << c.line;
    }
    // Named by a path from another drawer, the program is not there.
    EXPECT_EQ(IsHostCommand("bin/tool", 0), DOSFALSE);
    EXPECT_EQ(IsHostCommand(nullptr, drawer), DOSFALSE);
    UnLock(drawer);
}

}  // namespace
