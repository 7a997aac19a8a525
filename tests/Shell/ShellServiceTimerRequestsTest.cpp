/*
 * Tests how a shell service hands out timer requests and takes them back, over a message port and
 * an opened timer device. The free list inside the service carries records from one call to the
 * next, so a test can tell a reused record from a new one. The fixture opens the device first,
 * since a new record takes its device and unit from the service's own request, and afterwards
 * frees whatever the test left in the list.
 */
#include <gtest/gtest.h>

#include <devices/timer.h>
#include <proto/exec.h>
#include <standin/exec.h>

#include "Shell/ShellService.hpp"

namespace {

// A service context with only its timer, as the service sets it up.
struct TimerService : ::testing::Test {
    ShellService service{};

    void SetUp() override {
        NewList(reinterpret_cast<List*>(&service.freeTimerRequests));
        service.timerPort = CreateMsgPort();
        ASSERT_NE(service.timerPort, nullptr);
        service.timerRequest =
            reinterpret_cast<timerequest*>(CreateIORequest(service.timerPort, sizeof(timerequest)));
        ASSERT_NE(service.timerRequest, nullptr);
        ASSERT_EQ(OpenDevice(TIMERNAME, UNIT_VBLANK, &service.timerRequest->tr_node, 0), 0);
    }

    void TearDown() override {
        // The list is emptied first and the port deleted last, because the requests name that port
        // as their reply port. The device is closed while the request that opened it still exists.
        while (Node* node = RemHead(reinterpret_cast<List*>(&service.freeTimerRequests)))
            DeleteIORequest(reinterpret_cast<IORequest*>(node));
        CloseDevice(&service.timerRequest->tr_node);
        DeleteIORequest(&service.timerRequest->tr_node);
        DeleteMsgPort(service.timerPort);
        standin::resetFailures();
    }
};

TEST_F(TimerService, ANewRequestCopiesDeviceAndUnitAndCanBeSent) {
    WaitCharRequest* request = ShellService_GetTimerRequest(&service);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->timer.tr_node.io_Device, service.timerRequest->tr_node.io_Device);
    EXPECT_EQ(request->timer.tr_node.io_Unit, service.timerRequest->tr_node.io_Unit);
    EXPECT_EQ(request->timer.tr_node.io_Message.mn_ReplyPort, service.timerPort);

    request->timer.tr_node.io_Command = TR_ADDREQUEST;
    request->timer.tr_time = {0, 1000};
    EXPECT_EQ(DoIO(&request->timer.tr_node), 0);
    ShellService_PutTimerRequest(request, &service);
}

TEST_F(TimerService, AReturnedRecordIsReusedCleared) {
    WaitCharRequest* first = ShellService_GetTimerRequest(&service);
    ASSERT_NE(first, nullptr);
    ConsoleUnit console{};
    LinkMessage message{};
    first->kind = 7;
    first->console = &console;
    first->message = &message;
    ShellService_PutTimerRequest(first, &service);

    // The failure stays armed through the next call, which takes its record from the list and
    // makes no request. It then hits the call after that, when the list is empty.
    standin::failNext(standin::Failure::IORequest);  // a new one could not be made now
    WaitCharRequest* again = ShellService_GetTimerRequest(&service);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->kind, 0u);
    EXPECT_EQ(again->console, nullptr);
    EXPECT_EQ(again->message, nullptr);

    EXPECT_EQ(ShellService_GetTimerRequest(&service), nullptr) << "empty list and no request could be made";
    ShellService_PutTimerRequest(again, &service);
}

TEST_F(TimerService, RecordsComeBackInOrder) {
    WaitCharRequest* a = ShellService_GetTimerRequest(&service);
    WaitCharRequest* b = ShellService_GetTimerRequest(&service);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    ShellService_PutTimerRequest(a, &service);
    ShellService_PutTimerRequest(b, &service);
    // First in, first out: a went back before b, so a comes out first. A stack would give b.
    EXPECT_EQ(ShellService_GetTimerRequest(&service), a);
    EXPECT_EQ(ShellService_GetTimerRequest(&service), b);
    ShellService_PutTimerRequest(a, &service);
    ShellService_PutTimerRequest(b, &service);
}

}  // namespace
