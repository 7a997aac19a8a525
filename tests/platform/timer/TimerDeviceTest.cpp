/*
 * Checks how timer requests travel through the exec calls. The fixture gives each test a reply
 * port and one request opened on the vertical blank unit, with the command already set. A test
 * fills in tr_time, sends the request and collects it through WaitPort and GetMsg, WaitIO or DoIO.
 * The rest covers the order of replies, aborting, misuse and which units open. A test must have
 * its requests back before it returns, because TearDown closes and frees them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <devices/timer.h>
#include <proto/exec.h>
#include <standin/errors.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Timer : ::testing::Test {
    MsgPort* port = nullptr;
    timerequest* request = nullptr;

    void SetUp() override {
        // An error left by an earlier test would otherwise fail the check in TearDown.
        sim::clearErrors();
        port = CreateMsgPort();
        ASSERT_NE(port, nullptr);
        request = reinterpret_cast<timerequest*>(CreateIORequest(port, sizeof(timerequest)));
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(OpenDevice(TIMERNAME, UNIT_VBLANK, &request->tr_node, 0), 0);
        request->tr_node.io_Command = TR_ADDREQUEST;
    }
    void TearDown() override {
        // The reverse of SetUp: the request holds the device and names the port, so it goes after
        // the one and before the other.
        CloseDevice(&request->tr_node);
        DeleteIORequest(&request->tr_node);
        DeleteMsgPort(port);
        // A test that provokes an error on purpose claims it with sim::expectError before it gets
        // here.
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // The time from SendIO to the reply, waiting on the port as the program does.
    Clock::duration timeUntilReplied(ULONG secs, ULONG micro) {
        request->tr_time = {secs, micro};
        const auto start = Clock::now();
        SendIO(&request->tr_node);
        WaitPort(port);
        // Taken before the checks, so that only the wait is measured. WaitPort leaves the message
        // on the port, and GetMsg removes it.
        const auto elapsed = Clock::now() - start;
        EXPECT_EQ(GetMsg(port), &request->tr_node.io_Message);
        EXPECT_EQ(request->tr_node.io_Error, 0);
        return elapsed;
    }
};

TEST_F(Timer, ARequestIsRepliedAfterItsTime) {
    const auto elapsed = timeUntilReplied(0, 200000);
    // The lower bound is exact, as a timer may not fire early; the upper one leaves room for a
    // loaded machine.
    EXPECT_GE(elapsed, 200ms);
    EXPECT_LT(elapsed, 2s);
}

TEST_F(Timer, MicrosecondsBeyondASecondAreCarried) {
    const auto elapsed = timeUntilReplied(0, 2500000);
    EXPECT_GE(elapsed, 2500ms);
    EXPECT_LT(elapsed, 5s);
    // The request itself comes back normalised: 2500000 microseconds become 2 seconds and 500000
    // microseconds.
    EXPECT_EQ(request->tr_time.tv_secs, 2u);
    EXPECT_EQ(request->tr_time.tv_micro, 500000u);
}

TEST_F(Timer, EarlierDeadlinesComeFirst) {
    timerequest* later = reinterpret_cast<timerequest*>(CreateIORequest(port, sizeof(timerequest)));
    *later = *request;
    // The copy above carries the opened device, unit and command, so this request needs no
    // OpenDevice or CloseDevice of its own.
    later->tr_time = {5, 0};
    request->tr_time = {0, 20000};
    SendIO(&later->tr_node);
    // Sent second but due after 20 ms, it must not queue behind the one due after 5 s.
    SendIO(&request->tr_node);
    EXPECT_EQ(WaitIO(&request->tr_node), 0);
    EXPECT_EQ(CheckIO(&later->tr_node), nullptr);
    EXPECT_EQ(AbortIO(&later->tr_node), 0);
    // Takes the aborted request off the port, so that it can be deleted.
    EXPECT_EQ(WaitIO(&later->tr_node), IOERR_ABORTED);
    DeleteIORequest(&later->tr_node);
}

TEST_F(Timer, AnAbortedRequestComesBackOnceWithAborted) {
    request->tr_time = {10, 0};
    SendIO(&request->tr_node);
    EXPECT_EQ(CheckIO(&request->tr_node), nullptr);
    EXPECT_EQ(AbortIO(&request->tr_node), 0);
    EXPECT_EQ(WaitIO(&request->tr_node), IOERR_ABORTED);
    EXPECT_EQ(AbortIO(&request->tr_node), -1) << "a second abort finds nothing in flight";
    std::this_thread::sleep_for(50ms);
    // WaitIO has taken the one reply, so a second would be lying here.
    EXPECT_EQ(GetMsg(port), nullptr) << "replied once";
}

TEST_F(Timer, AbortingARepliedRequestDoesNothing) {
    request->tr_time = {0, 1000};
    EXPECT_EQ(DoIO(&request->tr_node), 0);
    EXPECT_EQ(AbortIO(&request->tr_node), -1);
    EXPECT_EQ(request->tr_node.io_Error, 0);
    EXPECT_EQ(WaitIO(&request->tr_node), 0) << "returns at once";
    EXPECT_EQ(GetMsg(port), nullptr);
}

TEST_F(Timer, WaitAndAbortOfARequestNeverSentReturnAtOnce) {
    EXPECT_EQ(AbortIO(&request->tr_node), -1);
    EXPECT_EQ(WaitIO(&request->tr_node), 0);
}

TEST_F(Timer, SendingARequestInFlightIsAProtocolError) {
    request->tr_time = {10, 0};
    SendIO(&request->tr_node);
    SendIO(&request->tr_node);
    EXPECT_TRUE(sim::expectError("request-in-flight"));
    // One abort and one wait are enough: the refused second send left the first in flight.
    EXPECT_EQ(AbortIO(&request->tr_node), 0);
    EXPECT_EQ(WaitIO(&request->tr_node), IOERR_ABORTED);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(GetMsg(port), nullptr) << "still one reply";
}

TEST(TimerUnits, OnlyUnitsZeroAndOneOpen) {
    MsgPort* port = CreateMsgPort();
    auto* request = reinterpret_cast<timerequest*>(CreateIORequest(port, sizeof(timerequest)));
    EXPECT_EQ(OpenDevice(TIMERNAME, UNIT_MICROHZ, &request->tr_node, 0), 0);
    CloseDevice(&request->tr_node);
    EXPECT_EQ(OpenDevice(TIMERNAME, 2, &request->tr_node, 0), IOERR_OPENFAIL);
    // The failed open leaves no device behind, so no CloseDevice follows.
    EXPECT_EQ(request->tr_node.io_Device, nullptr);
    DeleteIORequest(&request->tr_node);
    DeleteMsgPort(port);
}

}  // namespace
