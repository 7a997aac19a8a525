#pragma once

// Header only: uses the test support's temporary directory, waiting and
// virtual X server.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

// The host's editor as the platform's text editor reaches it, recorded: a
// stand-in for the terminal program, first on PATH, runs what follows its
// -e, and $VISUAL names a script that writes the file it was given to a
// mark. Headless until display() is called; PATH and $VISUAL are restored at
// the end.
class HostEditorStub {
public:
    HostEditorStub()
    {
        const std::string marker = stubs.file("edited");
        stubs.write("x-terminal-emulator", "#!/bin/sh\nshift\nexec \"$@\"\n");
        stubs.write("editor.sh", "#!/bin/sh\necho \"$1\" > '" + marker + "'\n");
        for (const char* name : {"x-terminal-emulator", "editor.sh"}) {
            std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "/usr/bin:/bin";
        ::setenv("PATH", (stubs.path() + ":" + oldPath).c_str(), 1);
        ::setenv("VISUAL", stubs.file("editor.sh").c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("DISPLAY");
    }
    ~HostEditorStub()
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        ::unsetenv("VISUAL");
        ::unsetenv("DISPLAY");
    }
    HostEditorStub(const HostEditorStub&) = delete;
    HostEditorStub& operator=(const HostEditorStub&) = delete;

    // The virtual display becomes the host's; false when it did not start.
    bool display()
    {
        if (!x.running()) {
            return false;
        }
        ::setenv("DISPLAY", x.display().c_str(), 1);
        return true;
    }
    const std::string& failure() const { return x.failure(); }

    // The file the editor was given, once it ran (it runs in the
    // background), one line; "" when it did not run in time.
    std::string edited() const
    {
        const auto text = [this] {
            return std::filesystem::exists(stubs.file("edited")) ? stubs.read("edited") : std::string();
        };
        waitUntil([&] { return text().find('\n') != std::string::npos; }, 20000);
        return text();
    }
    const TemporaryDirectory& directory() const { return stubs; }

private:
    XServer x;  // started before PATH holds the stubs
    TemporaryDirectory stubs;
    std::string oldPath;
};
