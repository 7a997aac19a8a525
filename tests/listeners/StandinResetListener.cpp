// A test program run whole keeps one stand-in for all its tests. Each test
// starts with the stand-in's test-only state as a fresh process has it: a
// test that makes a library's open fail must not make it fail for the
// tests after it.

#include <gtest/gtest.h>

#include <standin/exec.h>

namespace {

class StandinResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*info*/) override { standin::resetFailures(); }
};

// Registered before main runs the tests; the listener list owns it.
const bool standinResetRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StandinResetListener);
    return true;
}();

}  // namespace
