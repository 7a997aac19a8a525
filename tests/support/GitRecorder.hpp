#pragma once

// Header only: uses the test support's temporary directory.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/TemporaryDirectory.hpp"

// Records every git the program starts: a script named git, first on PATH,
// notes its arguments and the environment variables that steer it, then
// runs the real git. PATH comes back at the end. An argument must not hold
// a line break.
//
//   GitRecorder recorder;
//   service.getStatus(repository);
//   recorder.runs().size();            // 1
//   recorder.runs()[0].ceiling;        // GIT_CEILING_DIRECTORIES
//
//   GitRecorder recorder({"LC_ALL", "LANGUAGE"});
//   recorder.runs()[0].variables;      // "LC_ALL=C.UTF-8|LANGUAGE unset"
class GitRecorder {
public:
    struct Run {
        std::string arguments;  // "[a] [b c]": each argument in brackets
        std::string ceiling;    // GIT_CEILING_DIRECTORIES
        std::string gitDir;     // GIT_DIR
        std::string editor;     // GIT_EDITOR
        // Each of the names asked for as "NAME=value" or "NAME unset",
        // joined by "|" (a value must not hold a line break).
        std::string variables;
        // Each entry of GIT_CEILING_DIRECTORIES as it resolved when git
        // started, joined by ":"; and the directory git started in.
        std::string resolvedCeiling;
        std::string directory;
    };

    explicit GitRecorder(const std::vector<std::string>& names = {})
    {
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "/usr/bin:/bin";
        const std::string realGit = findRealGit();
        std::string variables = "v=''";
        for (const auto& name : names) {
            variables += "; if [ -n \"${" + name + "+set}\" ]; then v=\"$v|" + name + "=$" + name + "\"; else v=\"$v|" +
                         name + " unset\"; fi";
        }
        // Each ceiling entry and the directory git starts in as they
        // resolve at its start ("cd" and "pwd -P").
        const std::string resolved =
            "r=''; s=\"$IFS\"; IFS=:; for c in ${GIT_CEILING_DIRECTORIES-}; do"
            " r=\"$r:$(cd -P \"$c\" 2>/dev/null && pwd -P)\"; done; IFS=\"$s\"; here=$(pwd -P)";
        stubs_.write("git", "#!/bin/sh\n" + variables + "\n" + resolved +
                                "\n{ for a in \"$@\"; do printf '[%s] ' \"$a\"; done; printf '\\n';"
                                " printf '%s\\n' \"${GIT_CEILING_DIRECTORIES-}\" \"${GIT_DIR-}\" \"${GIT_EDITOR-}\""
                                " \"${v#|}\" \"${r#:}\" \"$here\"; } >> '" +
                                stubs_.file("runs") + "'\n"
                                                      "exec '" +
                                realGit + "' \"$@\"\n");
        std::filesystem::permissions(stubs_.file("git"), std::filesystem::perms::owner_all);
        ::setenv("PATH", (stubs_.path() + ":" + oldPath_).c_str(), 1);
    }
    ~GitRecorder() { ::setenv("PATH", oldPath_.c_str(), 1); }
    GitRecorder(const GitRecorder&) = delete;
    GitRecorder& operator=(const GitRecorder&) = delete;

    std::vector<Run> runs() const
    {
        std::vector<Run> result;
        if (!std::filesystem::exists(stubs_.file("runs"))) {
            return result;
        }
        const std::string text = stubs_.read("runs");
        std::vector<std::string> lines;
        std::size_t begin = 0;
        while (begin < text.size()) {
            const auto end = text.find('\n', begin);
            lines.push_back(text.substr(begin, end - begin));
            begin = end == std::string::npos ? text.size() : end + 1;
        }
        for (std::size_t i = 0; i + 7 <= lines.size(); i += 7) {
            result.push_back(
                {lines[i], lines[i + 1], lines[i + 2], lines[i + 3], lines[i + 4], lines[i + 5], lines[i + 6]});
        }
        return result;
    }
    void clear() const { std::filesystem::remove(stubs_.file("runs")); }

private:
    std::string findRealGit() const
    {
        std::size_t begin = 0;
        while (begin <= oldPath_.size()) {
            auto end = oldPath_.find(':', begin);
            if (end == std::string::npos) {
                end = oldPath_.size();
            }
            const std::string candidate = oldPath_.substr(begin, end - begin) + "/git";
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            begin = end + 1;
        }
        return "/usr/bin/git";
    }

    TemporaryDirectory stubs_;
    std::string oldPath_;
};
