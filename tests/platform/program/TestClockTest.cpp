#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <standin/children.h>

namespace {

// QUILLMERE_TEST_TIMEOUT for the test's own span, restored after it.
class TimeoutVariable {
public:
    explicit TimeoutVariable(const char* value)
    {
        if (const char* old = std::getenv(Name)) {
            saved = old;
        }
        ::setenv(Name, value, 1);
    }
    ~TimeoutVariable()
    {
        if (saved) {
            ::setenv(Name, saved->c_str(), 1);
        } else {
            ::unsetenv(Name);
        }
    }
    TimeoutVariable(const TimeoutVariable&) = delete;
    TimeoutVariable& operator=(const TimeoutVariable&) = delete;

private:
    static constexpr const char* Name = "QUILLMERE_TEST_TIMEOUT";
    std::optional<std::string> saved;
};

// A test that runs after others in one process gets its whole time: its
// waits count from its own start, not the process's.
TEST(TestClock, DeadlineCountsFromTheTestsOwnStart)
{
    const TimeoutVariable timeout("1");
    // The process has lived longer than the time a test is given.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    sim::startTestClock();
    const auto now = std::chrono::steady_clock::now();
    // 1 s less the larger of 10 s and a quarter, at most a half: 0.5 s left.
    EXPECT_GT(sim::testDeadline(), now + std::chrono::milliseconds(300));
    EXPECT_LE(sim::testDeadline(), now + std::chrono::milliseconds(600));
}

// A test whose length a setting chooses gives itself more time: its waits
// end by that, until the next test starts with the time handed over.
TEST(TestClock, ATestMaySetItsOwnTime)
{
    const TimeoutVariable timeout("20");
    sim::startTestClock();
    EXPECT_EQ(sim::testTime(), std::chrono::seconds(20));
    const auto handed = sim::testDeadline();
    sim::setTestTime(std::chrono::seconds(2000));
    EXPECT_EQ(sim::testTime(), std::chrono::seconds(2000));
    EXPECT_GT(sim::testDeadline(), handed + std::chrono::seconds(1000));
    sim::startTestClock();
    EXPECT_EQ(sim::testTime(), std::chrono::seconds(20));
}

// A child that ended as its wait gave up (the test's time ran out while it
// ran) is said to have ended, not to have hung, and is reaped.
TEST(TestClock, AChildThatEndedAsTheWaitGaveUpIsSaidToHaveEnded)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    ::testing::internal::CaptureStderr();
    sim::reportAndKill(child, "git update-index");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("git update-index (process " + std::to_string(child) +
                        ") ended just as the wait for it gave up, "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(" into the test, whose time is "), std::string::npos) << said;
    EXPECT_EQ(said.find("did not end"), std::string::npos) << said;
    EXPECT_EQ(said.find("stack"), std::string::npos) << said;
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);
}

}  // namespace
