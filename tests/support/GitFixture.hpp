#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/Repository.hpp"
#include "EnvironmentScope.hpp"
#include "TemporaryDirectory.hpp"

// A throw-away world for git tests: a temporary directory holding a private
// HOME, a private global configuration file and any number of repositories.
// While the fixture lives, git (run by the program or by the fixture) reads
// no configuration of the user's: HOME and GIT_CONFIG_GLOBAL point into the
// directory, GIT_CONFIG_NOSYSTEM is set, XDG_CONFIG_HOME, GIT_EDITOR, VISUAL
// and EDITOR are unset. The global file starts with a fixed identity
// ("Fixture Author" <fixture@example.invalid>) and init.defaultBranch main;
// commit dates are fixed (one second apart per fixture commit). The previous
// environment comes back when the fixture ends.
//
//   GitFixture git;
//   git.init();                          // repository "repo", branch main
//   git.write("a.txt", "one\n");
//   git.commitAll("first");
//   service.getStatus(git.repository());
class GitFixture {
public:
    struct Run {
        std::string out;
        std::string err;
        int code = -1;
    };

    GitFixture();
    ~GitFixture();
    GitFixture(const GitFixture&) = delete;
    GitFixture& operator=(const GitFixture&) = delete;

    // --- places -------------------------------------------------------------
    // Host path of the fixture's directory and of a name below it.
    const std::string& root() const { return directory_.path(); }
    std::string hostPath(const std::string& name) const { return directory_.file(name); }
    // Platform (DOS) path of a name below the fixture's directory.
    std::string platformPath(const std::string& name) const;
    // Host path of the private global configuration file.
    std::string globalConfigFile() const;

    // --- repositories ---------------------------------------------------------
    // git init of a repository below the directory (branch from the global
    // init.defaultBranch, main unless changed). The first one becomes the
    // fixture's current repository, which the helpers below use.
    void init(const std::string& name = "repo");
    void use(const std::string& name);
    const std::string& repositoryName() const { return current_; }
    // Host path of the current repository, or of a file in it.
    std::string repoPath(const std::string& file = "") const;
    // The current repository as the program's record (its platform path).
    // Inline: the record lives in the core library, which the tests using
    // it link themselves.
    Repository repository() const { return Repository(current_, platformPath(current_), Repository::Kind::Git); }

    // A bare repository below the directory, added to the current repository
    // as remote remoteName; returns its host path.
    std::string makeBareRemote(const std::string& bareName = "remote.git",
                               const std::string& remoteName = "origin");
    // A clone of a repository of the fixture (host path of the source).
    void cloneFrom(const std::string& source, const std::string& name);

    // --- files ----------------------------------------------------------------
    void write(const std::string& file, const std::string& text) const;
    std::string read(const std::string& file) const;
    bool exists(const std::string& file) const;
    void remove(const std::string& file) const;

    // --- git ----------------------------------------------------------------------
    // git with these arguments in the current repository (no shell); fails
    // the test (ADD_FAILURE) when git exits with a code other than 0.
    std::string git(const std::vector<std::string>& arguments) const;
    // The same without the check, with the standard input from text.
    Run gitRun(const std::vector<std::string>& arguments, const std::string& input = "",
               const std::string& directory = "") const;
    // git add -A and a commit with the message; returns the new hash. Each
    // fixture commit is one second later than the one before.
    std::string commitAll(const std::string& message);
    // Writes the files, then commitAll.
    std::string commitFiles(const std::map<std::string, std::string>& files, const std::string& message);
    std::string head() const;
    // count commits on main of a repository without commits, in one git
    // fast-import: subjects "commit 1" (oldest) to "commit <count>", each
    // writing its number to c.txt, author dates 1700000000 plus 60 seconds
    // per commit (UTC); the working tree is checked out at the end.
    void importCommits(int count) const;
    void setGlobalConfig(const std::string& key, const std::string& value) const;
    // Installs an executable hook script (its text, "#!/bin/sh" added) in the
    // current repository, as .git/hooks/<name>.
    void hook(const std::string& name, const std::string& script) const;

private:
    void setEnvironment(const std::string& name, const char* value);
    void nextDate();

    TemporaryDirectory directory_;
    std::string current_;
    EnvironmentScope environment_;
    unsigned dateCounter_ = 0;
};
