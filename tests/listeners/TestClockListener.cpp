// Every test program runs its tests one a process under ctest, and all in
// one process when it is run whole. A test's child waits count the test's
// time from its own start, not from the process's (sim::testDeadline): in
// a whole run the tests before it would otherwise use up its time.

#include <gtest/gtest.h>

#include <standin/children.h>

namespace {

class TestClockListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*info*/) override { sim::startTestClock(); }
};

// Registered before main runs the tests; the listener list owns it.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestClockListener);
    return true;
}();

}  // namespace
