// A test program run whole keeps one stand-in for all its tests. Each test
// starts with the stand-in's test-only state as a fresh process has it: a
// test that makes a library's open fail must not make it fail for the
// tests after it, nor leave its requesters or clipboard to the next test.

#include <gtest/gtest.h>

#include <standin/clipboard.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include <standin/inspector.h>

#include <proto/exec.h>

namespace {

class StandinResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*info*/) override
    {
        standin::resetFailures();
        standin::clipboard::reset();
        sim::clearRecords();
        // A scope that put back the drawer name it read leaves it set.
        standin::forgetCurrentDirName();
        // The test's task has no signal pending, as a new task has none (a
        // waker thread's last Ctrl-F may still be there).
        SetSignal(0, ~ULONG {0});
    }
};

// Registered before main runs the tests; the listener list owns it.
const bool standinResetRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StandinResetListener);
    return true;
}();

}  // namespace
