/*
 * Checks that exceptions thrown in button clicks and event handlers are caught and reported twice:
 * on the error stream, with a first line naming the place, and as a LogError event with the
 * exception's text. Each test captures the stream around one action and compares it with what the
 * recorder received.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Components/Buttons/SimpleButton.hpp"
#include "Components/Changes/ChangesNavBar.hpp"
#include "Core/FailureReport.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"

namespace {

// out_of_range is not a runtime_error, so its report begins with "Exception:" where the commit's
// begins with "Runtime exception:".
class FailingButton : public Components::SimpleButton {
public:
    FailingButton() : SimpleButton("_Go", "") {}
    ULONG OnClick() override { throw std::out_of_range("index 9"); }
};

class Failures : public ComponentFixture {
protected:
    // As a fixture member it exists before the test body runs, so no error raised in the body is
    // missed.
    EventRecorder log{EventId::LogError};
};

TEST_F(Failures, CatchPointsReportOnTheStreamAndInTheOutputLog)
{
    Components::ChangesNavBar panel;
    FailingButton button;
    show({panel.object(), button.object()});

    // No current repository: the commit cannot find one.
    ASSERT_TRUE(driver.type(panel.commitMessage().messageField().object(), "message"));
    // The capture starts after the typing, so it holds only what the click writes.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver.click(panel.commitButton().object()));
    const std::string dispatched = testing::internal::GetCapturedStderr();
    // rfind from position 0 returns 0 only if the text begins with this prefix; the exception's
    // own wording is left open.
    EXPECT_EQ(dispatched.rfind("IPTR Components::MCC::ActionTextClass::dispatcher(IClass*, Object*, Msg)\n"
                               "Runtime exception: ",
                               0),
              0u)
        << dispatched;
    ASSERT_EQ(log.details(EventId::LogError).size(), 1u);
    // The log entry is the stream text without its first line and its last line end.
    EXPECT_EQ(log.details(EventId::LogError).front() + "\n", dispatched.substr(dispatched.find('\n') + 1));
    // Nothing changed: the message is still there.
    EXPECT_EQ(panel.commitMessage().text(), "message");

    // The recorder still holds the commit's error, which would spoil the exact comparison below.
    log.clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver.click(button.object()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "void Click(Hook*, Object*, void**)\nException: index 9\n");
    EXPECT_EQ(log.details(EventId::LogError), std::vector<std::string>{"Exception: index 9"});
}

TEST_F(Failures, AFailingHandlerOnTheProgramsBusStopsNothingElse)
{
    struct Thrower : EventHandler {
        // An int carries no text and is no std::exception, so the report can only say that the
        // exception is unknown.
        void onEvent(int) override { throw 7; }
    } thrower;
    EventRecorder after{EventId::ReloadChanges, EventId::StashPopped};
    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::ReloadChanges, static_cast<EventHandler*>(&thrower));

    struct Publisher : EventHandler {
        void onEvent(int) override { EventBus::instance().publish(EventId::StashPopped); }
    } publisher;
    // Subscribed after the thrower, so its StashPopped event appears only if the bus goes on past
    // the failure.
    bus.subscribe(EventId::ReloadChanges, static_cast<EventHandler*>(&publisher));

    testing::internal::CaptureStderr();
    bus.publish(EventId::ReloadChanges);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "EventBus: a handler of event 12\nUnknown exception (...)\n");
    EXPECT_EQ(log.details(EventId::LogError), std::vector<std::string>{"Unknown exception (...)"});
    // The handler after the failing one ran: its event was delivered.
    EXPECT_EQ(after.ids(), (std::vector<int>{EventId::ReloadChanges, EventId::StashPopped}));
}

}  // namespace
