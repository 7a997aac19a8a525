/*
 * Tests which arguments the service manager refuses before handing a call to a service, and which
 * it lets through. A shared table pairs a call that must be refused with the complete text of its
 * exception; thrownText runs one such call and returns that text as a string. One test walks the
 * table in mock mode and shows that no service was reached, another repeats it for four repository
 * kinds. The remaining two send unchecked arguments on to the mock and look at the process-wide
 * manager. Except for that last one, the tests build a manager of their own.
 */
#include <gtest/gtest.h>

#include "Git/ServiceManagerCore.hpp"

#include "Core/Repository.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Manager = Git::ServiceManagerCore;
using Call = std::function<void(Manager&, const Repository&)>;

// One refused call. The manager and repository are parameters rather than captured, so the same
// row can run against a mocked manager and an ordinary one.
struct CheckCase {
    // Starts with the full signature, const included, and ends with the reason. The signature
    // tells overloads apart, such as catFile with two string parameters and with three.
    const char* expected; // the whole exception text
    Call call;
};

// A name that is not empty but has only spaces; together with the rows using a tab, a newline and
// an empty string it shows that whitespace counts as blank.
const std::string Blank = "   ";

// Every check with its exact text. Where several names are blank, the first
// check of the operation decides.
const std::vector<CheckCase>& checkCases() {
    // Built on the first call and shared by reference afterwards. To reach a later check, a row
    // must fill in the arguments checked before it: getDiffTree with both names empty expects the
    // file name complaint, and only with "a.txt" in place is the blank hash reported. In the same
    // way createBranchFrom needs "topic" before its empty origin is noticed.
    static const std::vector<CheckCase> cases{
        {"virtual Git::TypedRemote::Url Git::ServiceManagerCore::getCurrentRemoteUrl(const "
         "Repository&, const string&) const empty remote name!",
         [](Manager& m, const Repository& r) { m.getCurrentRemoteUrl(r, ""); }},
        {"virtual Git::TypedRemote::Url Git::ServiceManagerCore::getRemoteUrl(const Repository&, "
         "const string&) const empty remote name!",
         [](Manager& m, const Repository& r) { m.getRemoteUrl(r, "\t"); }},
        {"virtual Git::Diff Git::ServiceManagerCore::getDiff(const Repository&, const string&, "
         "long unsigned int, bool, bool, const string&) const empty file name!",
         [](Manager& m, const Repository& r) { m.getDiff(r, Blank, 3, false, false, "HEAD"); }},
        {"virtual Git::Diff Git::ServiceManagerCore::getDiffTree(const Repository&, const "
         "string&, const string&, bool) const empty file name!",
         [](Manager& m, const Repository& r) { m.getDiffTree(r, "", "", false); }},
        {"virtual Git::Diff Git::ServiceManagerCore::getDiffTree(const Repository&, const "
         "string&, const string&, bool) const empty commitHash!",
         [](Manager& m, const Repository& r) { m.getDiffTree(r, "a.txt", Blank, true); }},
        {"virtual std::string Git::ServiceManagerCore::lsFileStage(const Repository&, const "
         "string&) const empty file name!",
         [](Manager& m, const Repository& r) { m.lsFileStage(r, ""); }},
        {"virtual std::string Git::ServiceManagerCore::lsTreeHead(const Repository&, const "
         "string&) const empty file name!",
         [](Manager& m, const Repository& r) { m.lsTreeHead(r, "\n"); }},
        {"virtual void Git::ServiceManagerCore::catFile(const Repository&, const string&, const "
         "string&) const empty output file name!",
         [](Manager& m, const Repository& r) { m.catFile(r, "a.txt", ""); }},
        {"virtual void Git::ServiceManagerCore::catFile(const Repository&, const string&, const "
         "string&, const string&) const empty file name!",
         [](Manager& m, const Repository& r) { m.catFile(r, "", "", ""); }},
        {"virtual void Git::ServiceManagerCore::catFile(const Repository&, const string&, const "
         "string&, const string&) const empty commit Hash!",
         [](Manager& m, const Repository& r) { m.catFile(r, "a.txt", "T:out", Blank); }},
        {"virtual void Git::ServiceManagerCore::show(const Repository&, const string&, const "
         "string&) const empty git object!",
         [](Manager& m, const Repository& r) { m.show(r, "", ""); }},
        {"virtual void Git::ServiceManagerCore::show(const Repository&, const string&, const "
         "string&) const empty output file name!",
         [](Manager& m, const Repository& r) { m.show(r, "HEAD:a.txt", ""); }},
        {"virtual void Git::ServiceManagerCore::stashApply(const Repository&, const string&) "
         "const empty stashId!",
         [](Manager& m, const Repository& r) { m.stashApply(r, ""); }},
        {"virtual void Git::ServiceManagerCore::stashPop(const Repository&, const string&) "
         "empty stashId!",
         [](Manager& m, const Repository& r) { m.stashPop(r, Blank); }},
        {"virtual void Git::ServiceManagerCore::stashDrop(const Repository&, const string&) "
         "empty stashId!",
         [](Manager& m, const Repository& r) { m.stashDrop(r, ""); }},
        {"virtual Content Git::ServiceManagerCore::getStash(const Repository&, const string&) "
         "const empty stashId!",
         [](Manager& m, const Repository& r) { m.getStash(r, Blank); }},
        {"virtual void Git::ServiceManagerCore::add(const Repository&, const "
         "std::vector<std::__cxx11::basic_string<char> >&) const empty files!",
         [](Manager& m, const Repository& r) { m.add(r, {}); }},
        {"virtual void Git::ServiceManagerCore::restore(const Repository&, const "
         "std::vector<std::__cxx11::basic_string<char> >&) const empty files!",
         [](Manager& m, const Repository& r) { m.restore(r, {}); }},
        {"virtual void Git::ServiceManagerCore::discard(const Repository&, const "
         "std::vector<std::__cxx11::basic_string<char> >&) const empty files!",
         [](Manager& m, const Repository& r) { m.discard(r, {}); }},
        {"virtual void Git::ServiceManagerCore::createBranch(const Repository&, const string&) "
         "empty branch name!",
         [](Manager& m, const Repository& r) { m.createBranch(r, Blank); }},
        {"virtual void Git::ServiceManagerCore::createBranchFrom(const Repository&, const "
         "string&, const string&) empty branch name!",
         [](Manager& m, const Repository& r) { m.createBranchFrom(r, Blank, Blank); }},
        {"virtual void Git::ServiceManagerCore::createBranchFrom(const Repository&, const "
         "string&, const string&) empty branch from!",
         [](Manager& m, const Repository& r) { m.createBranchFrom(r, "topic", ""); }},
        {"virtual void Git::ServiceManagerCore::renameBranch(const Repository&, const string&) "
         "empty branch name!",
         [](Manager& m, const Repository& r) { m.renameBranch(r, ""); }},
        {"virtual Git::ErrorCode Git::ServiceManagerCore::deleteBranch(const Repository&, const "
         "string&, bool) empty branch name!",
         [](Manager& m, const Repository& r) { m.deleteBranch(r, Blank, true); }},
        {"virtual void Git::ServiceManagerCore::publishBranch(const Repository&, const string&, "
         "const string&) const empty remote name!",
         [](Manager& m, const Repository& r) { m.publishBranch(r, "", ""); }},
        {"virtual void Git::ServiceManagerCore::publishBranch(const Repository&, const string&, "
         "const string&) const empty branch name!",
         [](Manager& m, const Repository& r) { m.publishBranch(r, "origin", Blank); }},
        {"virtual void Git::ServiceManagerCore::switchBranch(const Repository&, const "
         "Git::Branch&) empty branch name!",
         [](Manager& m, const Repository& r) { m.switchBranch(r, Git::Branch(Blank, false, true)); }},
        {"virtual bool Git::ServiceManagerCore::isBranchRemote(const Repository&, const string&, "
         "const string&) const empty remote name!",
         [](Manager& m, const Repository& r) { m.isBranchRemote(r, Blank, ""); }},
        {"virtual bool Git::ServiceManagerCore::isBranchRemote(const Repository&, const string&, "
         "const string&) const empty branch name!",
         [](Manager& m, const Repository& r) { m.isBranchRemote(r, "origin", ""); }},
        {"virtual long unsigned int Git::ServiceManagerCore::commitsCountBetweenBranches(const "
         "Repository&, const string&, const string&) const expected not empty branch name A!",
         [](Manager& m, const Repository& r) { m.commitsCountBetweenBranches(r, "", ""); }},
        {"virtual long unsigned int Git::ServiceManagerCore::commitsCountBetweenBranches(const "
         "Repository&, const string&, const string&) const expected not empty branch name B!",
         [](Manager& m, const Repository& r) { m.commitsCountBetweenBranches(r, "main", Blank); }},
        {"virtual long unsigned int Git::ServiceManagerCore::commitsCount(const Repository&, "
         "const string&) const expected not empty branch name!",
         [](Manager& m, const Repository& r) { m.commitsCount(r, ""); }},
    };
    return cases;
}

// Turns the outcome into text so that a missing exception appears as a plain mismatch, "(nothing
// thrown)" against the expected message, and the loop goes on to the next row. An exception not
// derived from runtime_error is not caught here and would end the calling test.
std::string thrownText(Manager& manager, const Repository& repository, const Call& call) {
    try {
        call(manager, repository);
    } catch (const std::runtime_error& error) {
        // The returned string is a copy; what() points into the exception, which is gone once the
        // handler is left.
        return error.what();
    }
    return "(nothing thrown)";
}

// In mock mode with tracing on, any call that reached the mock service would
// print its signature; a failed check prints nothing and changes no state.
TEST(ServiceManagerChecks, BlankNamesThrowBeforeAnyServiceRuns) {
    Manager manager;
    manager.enableMock();
    manager.enableDebug();
    const Repository repository("mock", "tmp:mock", Repository::Kind::Mock);
    for (const auto& c : checkCases()) {
        // Captured anew for each row, so that a trace line is blamed on the call that caused it.
        testing::internal::CaptureStdout();
        EXPECT_EQ(thrownText(manager, repository, c.call), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.expected;
    }
    // The table tried to create, rename, delete and switch branches and to pop and drop stashes. A
    // call that got through could change these answers: master, three local branches and three
    // stashes.
    EXPECT_EQ(manager.getCurrentBranch(repository), "master");
    EXPECT_EQ(manager.getBranches(repository, Git::BranchListMode::Local, false).size(), 3u);
    EXPECT_EQ(manager.getStashList(repository).size(), 3u);
}

// The checks do not depend on the service that would answer.
TEST(ServiceManagerChecks, ChecksRunForEveryKind) {
    Manager manager;
    for (const auto kind : {Repository::Kind::Git, Repository::Kind::GitHub,
                            Repository::Kind::GitLab, Repository::Kind::Mock}) {
        // The path need not exist: each row must end in its check's exception, whichever of the
        // four kinds is used.
        const Repository repository("r", "tmp:does-not-exist", kind);
        for (const auto& c : checkCases()) {
            EXPECT_EQ(thrownText(manager, repository, c.call), c.expected);
        }
    }
}

// Arguments the manager does not check reach the service as they are.
TEST(ServiceManagerChecks, UncheckedArgumentsAreForwarded) {
    Manager manager;
    manager.enableMock();
    manager.enableDebug();
    const Repository repository("mock", "tmp:mock", Repository::Kind::Mock);

    testing::internal::CaptureStdout();
    manager.add(repository, {""}); // only the list's length is checked
    manager.discard(repository, {Blank, "a"});
    // Both lines name GitMockService rather than the manager, which shows that the calls were
    // passed on, and they come in call order with nothing in between.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "virtual void Git::GitMockService::add(const Repository&, const "
              "std::vector<std::__cxx11::basic_string<char> >&) const\n"
              "virtual void Git::GitMockService::discard(const Repository&, const "
              "std::vector<std::__cxx11::basic_string<char> >&) const\n");

    // The same blank id makes getStash throw, but the summary lookup does not refuse it and
    // returns an answer that is not empty.
    EXPECT_FALSE(manager.getStashSummary(repository, Blank).isEmpty());
    EXPECT_EQ(manager.getLogMessage(repository, ""),
              "command line parameter to enable mock/test mode");
    // This overload takes only a commit hash and accepts an empty one, whereas the overload with a
    // file name refuses it.
    EXPECT_EQ(manager.getDiffTree(repository, "").size(), 7u);
    // getDiff accepts an empty last argument, which is "HEAD" in the table's row, and still yields
    // a valid diff; the table shows only its file name being refused.
    EXPECT_FALSE(manager.getDiff(repository, "Makefile", 0, false, false, "").invalid);
    EXPECT_EQ(manager.previousCommit(repository, "").size(), 40u);

    testing::internal::CaptureStdout();
    manager.checkoutCommit(repository, "");
    manager.stash(repository, "");
    // Called while the capture is still running, so that a trace of this query is caught with the
    // others; the value is checked after the capture has ended.
    const long unsigned int count = manager.stashesCount(repository);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    // A fresh mock has three stashes, as the first test shows, and the stash made with an empty
    // argument adds one: 3 + 1 = 4.
    EXPECT_EQ(count, 4u);
}

// Both calls must yield the same object, so addresses are compared. Its flags have to be off: a
// test in the same process that enabled mock or debug on this shared instance and left it so would
// make this one fail.
TEST(ServiceManagerChecks, ProcessWideInstance) {
    Manager& manager = Git::ServiceManager();
    EXPECT_EQ(&manager, &Git::ServiceManager());
    EXPECT_FALSE(manager.mock);
    EXPECT_FALSE(manager.debug);
}

} // namespace
