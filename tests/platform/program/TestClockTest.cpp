#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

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

}  // namespace
