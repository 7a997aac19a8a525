#include "Git/GitMockService.hpp"

#include <algorithm>
#include <iostream>

#include "Core/Repository.hpp"

namespace Git {

namespace {

constexpr const char* HeadHash = "5c1e9a07d3b24f86a0e1c7d9b3f52a4e6d8c0b17";
constexpr const char* ParentHash = "a3f08c6e2d91b7540c3e8f1a6b2d9e07c5f4a318";
constexpr const char* ObjectId = "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391";

std::string mockRemoteAddress() {
    return "git@" + GitHubHost + ":quillmere-demo/mock.repository.git";
}

const char* const MakefileDiff = "diff --git a/Makefile b/Makefile\n"
                                 "index 4b825dc..9f3e1a2 100644\n"
                                 "--- a/Makefile\n"
                                 "+++ b/Makefile\n"
                                 "@@ -1,6 +1,7 @@\n"
                                 " CXX = g++\n"
                                 "-CXXFLAGS = -O2 -Wall\n"
                                 "+CXXFLAGS = -O2 -Wall -Wextra\n"
                                 "+LDFLAGS = -lauto\n"
                                 " \n"
                                 " all: quillmere\n"
                                 " \n"
                                 " quillmere: main.o\n";

const char* const SettingsDiff = "diff --git a/settings/quillmere.json b/settings/quillmere.json\n"
                                 "index 0c1d2e3..7a8b9c0 100644\n"
                                 "--- a/settings/quillmere.json\n"
                                 "+++ b/settings/quillmere.json\n"
                                 "@@ -1,3 +1,3 @@\n"
                                 " {\n"
                                 "-  \"logBatchSize\": 50\n"
                                 "+  \"logBatchSize\": 100\n"
                                 " }\n"
                                 "\\ No newline at end of file\n";

const char* const SourceWordDiff = "diff --git a/app/src/Core/AppCore.cpp b/app/src/Core/AppCore.cpp\n"
                                   "index 5e6f7a8..b9c0d1e 100644\n"
                                   "--- a/app/src/Core/AppCore.cpp\n"
                                   "+++ b/app/src/Core/AppCore.cpp\n"
                                   "@@ -12,3 +12,3 @@ void AppCore::run()\n"
                                   "     while (\n"
                                   "-running\n"
                                   "+!quitRequested\n"
                                   " ) {\n"
                                   "~\n"
                                   "         waitForSignals();\n"
                                   "~\n"
                                   " }\n"
                                   "~\n";

const char* const StashPatch = "diff --git a/Makefile b/Makefile\n"
                               "index 4b825dc..6d0f2b4 100644\n"
                               "--- a/Makefile\n"
                               "+++ b/Makefile\n"
                               "@@ -3,3 +3,4 @@ CXXFLAGS = -O2 -Wall\n"
                               " \n"
                               " all: quillmere\n"
                               " \n"
                               "+.PHONY: all\n"
                               "diff --git a/app/src/Core/AppCore.cpp b/app/src/Core/AppCore.cpp\n"
                               "index 5e6f7a8..2c4e6a8 100644\n"
                               "--- a/app/src/Core/AppCore.cpp\n"
                               "+++ b/app/src/Core/AppCore.cpp\n"
                               "@@ -20,4 +20,4 @@ void AppCore::run()\n"
                               "     }\n"
                               "-    std::cout << \"bye\" << std::endl;\n"
                               "+    std::cout << \"Application finished!\" << std::endl;\n"
                               " }\n"
                               " \n";

} // namespace

GitMockService::GitMockService()
    : currentBranch("master"), upstreamBranch("origin/master"), ahead(4), behind(5),
      branches{currentBranch, "test", "fix/branch-runtime-error"},
      stashes{{"stash@{0}", "WIP on master: 7d2e4f1 Keep the log view scrolled to the end"},
              {"stash@{1}", "WIP on master: b81c3a9 Show the branch in the status bar"},
              {"stash@{2}", "WIP on master: 04f6d2e Ask before discarding changes"}} {}

void GitMockService::trace(const char* signature) const {
    if (debug) {
        std::cout << signature << std::endl;
    }
}

void GitMockService::appendStash(const std::string& message, const std::string& defaultMessage) {
    // The id is the count, as the stash list numbers its entries; the others
    // keep theirs.
    stashes.emplace_back("stash@{" + std::to_string(stashes.size()) + "}",
                         message.empty() ? defaultMessage : message);
}

std::string GitMockService::getRepositoryName(const std::string&) const {
    return "Mock.Repository";
}

std::string GitMockService::version() const { return "git mock version 2.34.1"; }

std::vector<SubCommand> GitMockService::helpAll() const {
    return {
        {"add", "Add file contents to the index", false},
        {"am", "Apply a series of patches from a mailbox", false},
        {"archive", "Create an archive of files from a named tree", false},
        {"bisect", "Use binary search to find the commit that introduced a bug", false},
        {"branch", "List, create, or delete branches", false},
        {"bundle", "Move objects and refs by archive", false},
        {"checkout", "Switch branches or restore working tree files", false},
    };
}

std::string GitMockService::help(const std::string& command) const {
    return "some help text for subcommand: " + command;
}

void GitMockService::editConfig() const {
    trace("virtual void Git::GitMockService::editConfig() const");
}

std::string GitMockService::getConfigValue(const std::string&) const {
    trace("virtual std::string Git::GitMockService::getConfigValue(const string&) const");
    return "global.vantorel";
}

void GitMockService::setConfigValue(const std::string&, const std::string&) const {
    trace("virtual void Git::GitMockService::setConfigValue(const string&, const string&) const");
}

void GitMockService::editConfig(const Repository&) const {
    trace("virtual void Git::GitMockService::editConfig(const Repository&) const");
}

std::string GitMockService::getConfigValue(const Repository&, const std::string&) const {
    trace("virtual std::string Git::GitMockService::getConfigValue(const Repository&, const "
          "string&) const");
    return "local.vantorel";
}

void GitMockService::setConfigValue(const Repository&, const std::string&,
                                    const std::string&) const {
    trace("virtual void Git::GitMockService::setConfigValue(const Repository&, const string&, "
          "const string&) const");
}

bool GitMockService::init(const std::string&, const std::string&) const { return true; }

bool GitMockService::clone(const std::string&, const std::string&) const { return true; }

std::string GitMockService::getDefaultRemoteName(const Repository&) const { return "origin"; }

std::vector<Remote> GitMockService::getAllRemote(const Repository&) const {
    const std::string address = mockRemoteAddress();
    return {{"origin", address, "(fetch)"}, {"origin", address, "(push)"}};
}

TypedRemote::Url GitMockService::getCurrentRemoteUrl(const Repository&,
                                                     const std::string&) const {
    return TypedRemote::Url(mockRemoteAddress());
}

TypedRemote::Url GitMockService::getRemoteUrl(const Repository&, const std::string&) const {
    return TypedRemote::Url(mockRemoteAddress());
}

std::string GitMockService::getCurrentRemoteBranchName(const Repository&) const {
    return upstreamBranch;
}

std::string GitMockService::getCurrentBranch(const Repository&) const { return currentBranch; }

std::vector<Branch> GitMockService::getBranches(const Repository&, const BranchListMode&,
                                                bool withoutCurrent) const {
    std::vector<Branch> result;
    for (const auto& name : branches) {
        const bool current = name == currentBranch;
        if (current && withoutCurrent) {
            continue;
        }
        result.emplace_back(name, current, false);
    }
    return result;
}

CurrentStatus GitMockService::getStatus(const Repository&) const {
    trace("virtual Git::CurrentStatus Git::GitMockService::getStatus(const Repository&) const");
    const std::vector<StatusFile> files{
        {"app/src/Core/AppCore.cpp", " M"},
        {"Makefile", "M "},
        {"app/src/Git/GitService.cpp", "MM"},
        {"app/src/Components/HistoryView.cpp", " A"},
        {"test.txt", "??"},
        {"notes/todo.txt", " ?"},
        {"app/src/MUI/Window.cpp", " D"},
        {"app/src/Core/Text/Labels.cpp", "C "},
        {"logo.png", "T "},
        {"app/src/Shell/LineEditor.cpp", " T"},
        {"app/src/Components/StatusBar.cpp", "R "},
    };
    return CurrentStatus(currentBranch, upstreamBranch, ahead, behind, files);
}

Diff GitMockService::getDiff(const Repository&, const std::string& file, long unsigned int, bool,
                             bool, const std::string&) const {
    return Diff(file, Content(std::string(MakefileDiff), false), false);
}

std::vector<Log> GitMockService::getLog(const Repository&, const std::string&, unsigned int,
                                        unsigned int) const {
    return {
        {HeadHash, "Ada Lindqvist <ada.lindqvist@example.org>", "6 minutes ago",
         "command line parameter to enable mock/test mode"},
        {ParentHash, "Ada Lindqvist <ada.lindqvist@example.org>", "4 hours ago",
         "Show the ahead and behind counts in the status bar"},
        {"9e4b2d8f10c6a3e57b9d0f2c4a6e8b1d3f5a7c90", "Tomas Brevik <tomas.brevik@example.net>",
         "10 hours ago", "Keep the log view scrolled to the end"},
        {"1f3d5b7a9c0e2a4c6e8a0b2d4f6a8c0e2b4d6f81", "Mirela Osk <mirela.osk@example.com>",
         "21 hours ago", "Ask before discarding changes"},
    };
}

std::string GitMockService::getLogMessage(const Repository&, const std::string&) const {
    return "command line parameter to enable mock/test mode";
}

std::vector<DiffTreeFileStatus> GitMockService::getDiffTree(const Repository&,
                                                            const std::string&) const {
    return {
        {"app/src/Core/AppCore.cpp", "M"},
        {"app/src/Core/ArgumentsReader.cpp", "M"},
        {"app/src/Components/OldToolbar.cpp", "D"},
        {"app/src/Components/OldToolbar.hpp", "D"},
        {"app/src/Components/OldStatus.cpp", "D"},
        {"app/src/Components/OldStatus.hpp", "D"},
        {"app/src/Git/GitMockService.cpp", "A"},
    };
}

Diff GitMockService::getDiffTree(const Repository&, const std::string& file, const std::string&,
                                 bool wordDiff) const {
    return Diff(file, Content(std::string(wordDiff ? SourceWordDiff : SettingsDiff), false),
                wordDiff);
}

std::string GitMockService::lsFileStage(const Repository&, const std::string&) const {
    trace("virtual std::string Git::GitMockService::lsFileStage(const Repository&, const "
          "string&) const");
    return ObjectId;
}

std::string GitMockService::lsTreeHead(const Repository&, const std::string&) const {
    trace("virtual std::string Git::GitMockService::lsTreeHead(const Repository&, const string&) "
          "const");
    return ObjectId;
}

std::optional<std::set<std::string>> GitMockService::pathsInHead(const Repository&,
                                                             const std::vector<std::string>& files) const {
    trace("virtual std::optional<std::set<std::string> > Git::GitMockService::pathsInHead(const "
          "Repository&, const std::vector<std::__cxx11::basic_string<char> >&) const");
    return std::set<std::string>(files.begin(), files.end());
}

void GitMockService::catFile(const Repository&, const std::string&, const std::string&) const {
    trace("virtual void Git::GitMockService::catFile(const Repository&, const string&, const "
          "string&) const");
}

void GitMockService::catFile(const Repository&, const std::string&, const std::string&,
                             const std::string&) const {
    trace("virtual void Git::GitMockService::catFile(const Repository&, const string&, const "
          "string&, const string&) const");
}

void GitMockService::show(const Repository&, const std::string&, const std::string&) const {
    trace("virtual void Git::GitMockService::show(const Repository&, const string&, const "
          "string&) const");
}

bool GitMockService::fetch(const Repository&) const {
    trace("virtual bool Git::GitMockService::fetch(const Repository&) const");
    return true;
}

bool GitMockService::pull(const Repository&) const {
    trace("virtual bool Git::GitMockService::pull(const Repository&) const");
    return true;
}

bool GitMockService::push(const Repository&) const {
    trace("virtual bool Git::GitMockService::push(const Repository&) const");
    return true;
}

void GitMockService::stash(const Repository&, const std::string& message) {
    trace("virtual void Git::GitMockService::stash(const Repository&, const string&)");
    appendStash(message, "WIP on master: mock stash");
}

void GitMockService::stash(const Repository&, const std::vector<std::string>&,
                           const std::string& message) {
    trace("virtual void Git::GitMockService::stash(const Repository&, const "
          "std::vector<std::__cxx11::basic_string<char> >&, const string&)");
    appendStash(message, "WIP on master: mock one file stash");
}

void GitMockService::stashWithUntracked(const Repository&, const std::string& message) {
    trace("virtual void Git::GitMockService::stashWithUntracked(const Repository&, const "
          "string&)");
    appendStash(message, "WIP on master: mock stash with untracked");
}

void GitMockService::stashWithUntracked(const Repository&, const std::vector<std::string>&,
                                        const std::string& message) {
    trace("virtual void Git::GitMockService::stashWithUntracked(const Repository&, const "
          "std::vector<std::__cxx11::basic_string<char> >&, const string&)");
    appendStash(message, "WIP on master: mock one file stash with untracked");
}

void GitMockService::stashApply(const Repository&) const {
    trace("virtual void Git::GitMockService::stashApply(const Repository&) const");
}

void GitMockService::stashApply(const Repository&, const std::string&) const {
    trace("virtual void Git::GitMockService::stashApply(const Repository&, const string&) const");
}

void GitMockService::stashPop(const Repository&) {
    trace("virtual void Git::GitMockService::stashPop(const Repository&)");
    if (!stashes.empty()) {
        stashes.pop_back();
    }
}

void GitMockService::stashPop(const Repository&, const std::string& stashId) {
    trace("virtual void Git::GitMockService::stashPop(const Repository&, const string&)");
    const auto found = std::find_if(stashes.begin(), stashes.end(),
                                    [&](const Stash& stash) { return stash.id == stashId; });
    if (found != stashes.end()) {
        stashes.erase(found);
    }
}

void GitMockService::stashDrop(const Repository&, const std::string& stashId) {
    trace("virtual void Git::GitMockService::stashDrop(const Repository&, const string&)");
    const auto found = std::find_if(stashes.begin(), stashes.end(),
                                    [&](const Stash& stash) { return stash.id == stashId; });
    if (found != stashes.end()) {
        stashes.erase(found);
    }
}

void GitMockService::stashClear(const Repository&) {
    trace("virtual void Git::GitMockService::stashClear(const Repository&)");
    stashes.clear();
}

std::vector<Stash> GitMockService::getStashList(const Repository&) const {
    trace("virtual std::vector<Git::Stash> Git::GitMockService::getStashList(const Repository&) "
          "const");
    return stashes;
}

long unsigned int GitMockService::stashesCount(const Repository&) const {
    trace("virtual long unsigned int Git::GitMockService::stashesCount(const Repository&) const");
    return stashes.size();
}

StashSummary GitMockService::getStashSummary(const Repository&, const std::string&) const {
    return StashSummary({"Makefile", "app/src/Core/AppCore.cpp", "app/src/Core/AppCore.hpp",
                         "app/src/Git/GitMockService.cpp", "notes/todo.txt"},
                        "4 files changed, 12 insertions(+), 1 deletion(-)");
}

Content GitMockService::getStash(const Repository&, const std::string&) const {
    return Content(std::string(StashPatch), false);
}

void GitMockService::add(const Repository&, const std::vector<std::string>&) const {
    trace("virtual void Git::GitMockService::add(const Repository&, const "
          "std::vector<std::__cxx11::basic_string<char> >&) const");
}

bool GitMockService::restore(const Repository&, const std::vector<std::string>&) const {
    trace("virtual void Git::GitMockService::restore(const Repository&, const "
          "std::vector<std::__cxx11::basic_string<char> >&) const");
    return true;
}

bool GitMockService::discard(const Repository&, const std::vector<std::string>&) const {
    trace("virtual void Git::GitMockService::discard(const Repository&, const "
          "std::vector<std::__cxx11::basic_string<char> >&) const");
    return true;
}

void GitMockService::addAll(const Repository&) const {
    trace("virtual void Git::GitMockService::addAll(const Repository&) const");
}

void GitMockService::restoreAll(const Repository&) const {
    trace("virtual void Git::GitMockService::restoreAll(const Repository&) const");
}

bool GitMockService::commit(const Repository&, const std::string&) const {
    trace("virtual bool Git::GitMockService::commit(const Repository&, const string&) const");
    return true;
}

bool GitMockService::undoLastCommit(const Repository&) {
    trace("virtual bool Git::GitMockService::undoLastCommit(const Repository&)");
    return true;
}

void GitMockService::checkoutCommit(const Repository&, const std::string&) const {
    trace("virtual void Git::GitMockService::checkoutCommit(const Repository&, const string&) "
          "const");
}

void GitMockService::createBranch(const Repository&, const std::string& branchName) {
    trace("virtual void Git::GitMockService::createBranch(const Repository&, const string&)");
    branches.push_back(branchName);
    currentBranch = branchName;
}

void GitMockService::createBranchFrom(const Repository&, const std::string& branchName,
                                      const std::string&) {
    trace("virtual void Git::GitMockService::createBranchFrom(const Repository&, const string&, "
          "const string&)");
    branches.push_back(branchName);
    currentBranch = branchName;
}

void GitMockService::renameBranch(const Repository&, const std::string& branchName) {
    trace("virtual void Git::GitMockService::renameBranch(const Repository&, const string&)");
    std::replace(branches.begin(), branches.end(), currentBranch, branchName);
    currentBranch = branchName;
}

ErrorCode GitMockService::deleteBranch(const Repository&, const std::string& branchName, bool) {
    trace("virtual Git::ErrorCode Git::GitMockService::deleteBranch(const Repository&, const "
          "string&, bool)");
    std::erase(branches, branchName);
    return ErrorCode::None;
}

void GitMockService::publishBranch(const Repository&, const std::string&,
                                   const std::string&) const {
    trace("virtual void Git::GitMockService::publishBranch(const Repository&, const string&, "
          "const string&) const");
}

void GitMockService::switchBranch(const Repository&, const Branch& branch) {
    trace("virtual void Git::GitMockService::switchBranch(const Repository&, const Git::Branch&)");
    currentBranch = branch.name;
}

bool GitMockService::isBranchRemote(const Repository&, const std::string&,
                                    const std::string&) const {
    trace("virtual bool Git::GitMockService::isBranchRemote(const Repository&, const string&, "
          "const string&) const");
    return false;
}

long unsigned int GitMockService::commitsCountBetweenBranches(const Repository&,
                                                              const std::string&,
                                                              const std::string&) const {
    trace("virtual long unsigned int Git::GitMockService::commitsCountBetweenBranches(const "
          "Repository&, const string&, const string&) const");
    return ahead;
}

long unsigned int GitMockService::commitsCount(const Repository&, const std::string&) const {
    trace("virtual long unsigned int Git::GitMockService::commitsCount(const Repository&, const "
          "string&) const");
    return behind;
}

std::string GitMockService::previousCommit(const Repository&, const std::string&) const {
    return ParentHash;
}

std::string GitMockService::currentCommit(const Repository&, bool shortForm) const {
    const std::string hash = HeadHash;
    return shortForm ? hash.substr(0, 7) : hash;
}

} // namespace Git
