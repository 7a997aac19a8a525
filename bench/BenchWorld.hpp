#pragma once

// What the benchmarks share: a private temporary directory in which git
// reads no configuration of the user's, git run in it the program's way,
// and the synthetic big file whose every line changes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "AOS/Dos/Library.hpp"
#include "BenchSizes.hpp"

namespace bench {

namespace fs = std::filesystem;

// The platform name of a host path: its first directory is the volume.
inline std::string platformPathOf(const std::string& host)
{
    const std::string rest = host.substr(1);
    const auto slash = rest.find('/');
    return slash == std::string::npos ? rest + ":" : rest.substr(0, slash) + ":" + rest.substr(slash + 1);
}

inline void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// While it lives, git started by the benchmark keeps its heap: git
// fast-import frees a large buffer after every commit, and with glibc's
// default trim threshold each free hands the heap top back to the system
// and the next commit asks for it again. That costs minutes of system time
// for 100k commits; with the heap kept, about a second. Only for building
// fixtures: the timed commands run as the program runs them.
class FastImportScope {
public:
    FastImportScope()
    {
        const char* given = std::getenv(Name);
        if (given != nullptr) {
            previous = given;
        }
        ::setenv(Name, "glibc.malloc.trim_threshold=268435456:glibc.malloc.top_pad=67108864", 1);
    }
    ~FastImportScope()
    {
        if (previous.empty()) {
            ::unsetenv(Name);
        } else {
            ::setenv(Name, previous.c_str(), 1);
        }
    }
    FastImportScope(const FastImportScope&) = delete;
    FastImportScope& operator=(const FastImportScope&) = delete;

private:
    static constexpr const char* Name = "GLIBC_TUNABLES";
    std::string previous;
};

// A temporary directory with a private HOME and global git configuration,
// removed with everything in it at the end.
class BenchDirectory {
public:
    BenchDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmere-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root = pattern;
        fs::create_directories(root / "home");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("GIT_CONFIG_GLOBAL", (root / "home/.gitconfig").c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        ::unsetenv("XDG_CONFIG_HOME");
        writeFile(root / "home/.gitconfig",
                  "[user]\n\tname = Bench\n\temail = bench@example.invalid\n[init]\n\tdefaultBranch = main\n");
    }
    ~BenchDirectory()
    {
        // A whole-program run is a fork of the benchmark whose statics end
        // with it: only the process that made the directory removes it.
        if (::getpid() != owner) {
            return;
        }
        std::error_code error;
        fs::remove_all(root, error);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    // A command line through the program's shell in a directory; a failure
    // ends the set-up.
    void git(const std::string& line, const fs::path& directory) const
    {
        const auto result = AOS::Dos::Library::ExecuteSystem(line, platformPathOf(directory.string()), {});
        if (result.output.failed) {
            std::cerr << line << ": " << result.output.text << result.error.text << "\n";
            throw std::runtime_error("setup failed");
        }
    }

    fs::path root;

private:
    pid_t owner = ::getpid();
};

// The big file's committed text and its changed text: every line differs,
// so its diff has twice as many lines.
struct BigFile {
    std::string committed;
    std::string changed;

    explicit BigFile(int lines)
    {
        for (int i = 0; i < lines; ++i) {
            committed += "line " + std::to_string(i) + " of the big file\n";
            changed += "Line " + std::to_string(i) + " of the changed file\n";
        }
    }
};

// A repository of files tracked files, all modified, and as many untracked
// ones; every tenth name holds a blank.
inline void makeWorkingTree(const BenchDirectory& directory, const fs::path& repo, int files)
{
    fs::create_directories(repo);
    directory.git("git init -q", repo);
    auto name = [](const char* prefix, int i) {
        const std::string number = std::to_string(i);
        return std::string(prefix) + std::to_string(i / 1000) + "/" + (i % 10 == 0 ? "file " : "file") + number + ".txt";
    };
    for (int i = 0; i < files; ++i) {
        writeFile(repo / name("d", i), "a\n");
    }
    directory.git("git add -A", repo);
    directory.git("git commit -q -m base", repo);
    for (int i = 0; i < files; ++i) {
        writeFile(repo / name("d", i), "ab\n");
        writeFile(repo / name("u", i), "u\n");
    }
    directory.git("git status --short", repo);  // refreshes the index once
}

}  // namespace bench
