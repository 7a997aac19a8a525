#pragma once

// Header only: uses the test support's temporary directory, waiting and
// virtual X server.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

// The host's editor as the platform's text editor reaches it, recorded: a
// stand-in for the terminal program, first on PATH, runs what follows its
// -e, and $VISUAL names a script that writes the file it was given to a
// mark, its environment beside it. Headless until display() is called; PATH
// and $VISUAL are restored at the end.
class HostEditorStub {
public:
    HostEditorStub()
    {
        const std::string marker = stubs.file("edited");
        stubs.write("x-terminal-emulator", "#!/bin/sh\nshift\nexec \"$@\"\n");
        stubs.write("editor.sh", "#!/bin/sh\nenv -0 > '" + stubs.file("environment") + "'\necho \"$1\" > '" +
                                     marker + "'\n");
        for (const char* name : {"x-terminal-emulator", "editor.sh"}) {
            std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "/usr/bin:/bin";
        ::setenv("PATH", (stubs.path() + ":" + oldPath).c_str(), 1);
        ::setenv("VISUAL", stubs.file("editor.sh").c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // Empty is no display; the name stays, so that display() replaces
        // its value in place. A name added anew grows the environment's
        // array, freeing the old one under any thread reading it.
        ::setenv("DISPLAY", "", 1);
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
    // The editor's environment, once edited() has seen it run: each
    // variable's value by name.
    std::map<std::string, std::string> environment() const
    {
        std::map<std::string, std::string> variables;
        const std::string text = stubs.read("environment");
        std::size_t begin = 0;
        while (begin < text.size()) {
            const std::size_t end = text.find('\0', begin);
            const std::string entry = text.substr(begin, end - begin);
            const std::size_t equals = entry.find('=');
            variables[entry.substr(0, equals)] = equals == std::string::npos ? "" : entry.substr(equals + 1);
            begin = end == std::string::npos ? text.size() : end + 1;
        }
        return variables;
    }

private:
    XServer x;  // started before PATH holds the stubs
    TemporaryDirectory stubs;
    std::string oldPath;
};
