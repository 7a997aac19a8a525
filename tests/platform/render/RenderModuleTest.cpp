// The libraries that measure and draw texts (pango, cairo, fontconfig) are
// loaded with the render module when the first text is measured; a run that
// lays out no window, like `help`, loads neither them nor the desktop's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "support/TemporaryDirectory.hpp"

extern char **environ;

namespace {

// A file that cannot be opened gives an empty string and no error, so a caller has to find
// something that must be in the text before it concludes that something else is missing.
std::string readAll(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char *const DearLibraries[] = {"libpango", "libcairo", "libfontconfig", "libgtk", "libX11", "libmagic"};

TEST(RenderModule, TheBuiltProgramsHelpLoadsNoDrawingOrDesktopLibrary)
{
    const char *programDir = std::getenv("QUILLMERE_PROGRAM_DIR");
    ASSERT_NE(programDir, nullptr);
    const std::string program = std::string(programDir) + "/Quillmere";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    TemporaryDirectory dir;
    // The loader's own record of every object it opens, one file a process.
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.emplace_back("LD_DEBUG=files");
    environment.emplace_back("LD_DEBUG_OUTPUT=" + dir.file("loader"));
    std::vector<char *> envp;
    // The pointers are taken only once every string is in place: adding to `environment` can move
    // its strings, and a pointer into a moved string would dangle. The null after them ends the
    // array for posix_spawn.
    for (std::string &entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string name = "Quillmere";
    std::string help = "help";
    char *argv[] = {name.data(), help.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));

    // The loader adds a dot and the process id to the name it is given, so pid 42 writes
    // `loader.42`. The child has ended by now, so the record is complete.
    const std::string loaded = readAll(dir.file("loader") + "." + std::to_string(pid));
    // Shows that the record was written at all: in an empty text the searches below would find
    // nothing and pass.
    ASSERT_NE(loaded.find("libplatform.so"), std::string::npos) << loaded;
    for (const char *library : DearLibraries) {
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " is loaded";
    }
}

using RenderModuleLoad = RenderTest;

TEST_F(RenderModuleLoad, TheFirstMeasuredTextLoadsTheModule)
{
    Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Measured");
    open({text});
    EXPECT_GT(renderer.limits(text).defWidth, 0);
    // The module is loaded into the test's own process, so that process's map is read, and only
    // after limits() has measured the text.
    const std::string maps = readAll("/proc/self/maps");
    EXPECT_NE(maps.find("libplatform_render.so"), std::string::npos);
    EXPECT_NE(maps.find("libpango"), std::string::npos);
}

}  // namespace
