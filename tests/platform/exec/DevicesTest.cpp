/*
 * Checks device I/O through a small driver registered for each test. A request is opened on the
 * driver, given a command and sent; the driver either finishes it at once or keeps it in a pending
 * slot. A pending request ends through a delayed completion or an abort, and WaitIO then collects
 * the result. A request has to be finished and collected before the fixture frees it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <proto/exec.h>
#include <standin/devices.h>
#include <standin/exec.h>

namespace {

// CMD_READ finishes at once; CMD_WRITE finishes later on another thread
// unless aborted first.
class EchoDevice : public standin::exec::DeviceDriver {
public:
    // Starts at a unit that no test opens, so a recorded 3 must come from the open call.
    ULONG openedUnit = 99;
    BYTE open(IORequest*, ULONG unit, ULONG) override {
        openedUnit = unit;
        return unit == 7 ? IOERR_OPENFAIL : 0;
    }
    void beginIO(IORequest* io) override {
        auto* std = reinterpret_cast<IOStdReq*>(io);
        if (io->io_Command == CMD_READ) {
            std->io_Actual = 5;
            return;  // quick
        }
        if (io->io_Command == CMD_WRITE) {
            // Clearing the quick flag tells the caller that the request is not done when beginIO
            // returns and will be completed later.
            io->io_Flags &= ~IOF_QUICK;
            pending = io;
            return;
        }
        io->io_Error = IOERR_NOCMD;
    }
    LONG abortIO(IORequest* io) override {
        // Only the request now held can be aborted; one already completed or handed to finishLater
        // gets -1.
        if (pending != io) return -1;
        pending = nullptr;
        io->io_Error = IOERR_ABORTED;
        standin::exec::completeIO(io);
        return 0;
    }
    // Empties the slot before the thread starts, so an abort can no longer complete the same
    // request a second time. The thread sets io_Actual before completeIO, since the waiter may
    // read it right after.
    void finishLater() {
        IORequest* io = pending;
        pending = nullptr;
        std::thread([io] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            reinterpret_cast<IOStdReq*>(io)->io_Actual = 11;
            standin::exec::completeIO(io);
        }).detach();
    }
    IORequest* pending = nullptr;
};

class Devices : public ::testing::Test {
protected:
    void SetUp() override {
        standin::exec::registerDevice("echo.device", device);
        port = CreateMsgPort();
        io = reinterpret_cast<IOStdReq*>(CreateIORequest(port, sizeof(IOStdReq)));
        ASSERT_NE(io, nullptr);
    }
    void TearDown() override {
        // The request goes before the port it names as its reply port.
        DeleteIORequest(reinterpret_cast<IORequest*>(io));
        DeleteMsgPort(port);
        standin::exec::unregisterDevice("echo.device");
    }
    std::shared_ptr<EchoDevice> device = std::make_shared<EchoDevice>();
    MsgPort* port = nullptr;
    IOStdReq* io = nullptr;
    IORequest* req() { return reinterpret_cast<IORequest*>(io); }
};

TEST_F(Devices, OpenFailsForUnknownRefusedOrInjected) {
    EXPECT_EQ(OpenDevice("none.device", 0, req(), 0), IOERR_OPENFAIL);
    EXPECT_EQ(OpenDevice("echo.device", 7, req(), 0), IOERR_OPENFAIL);
    EXPECT_EQ(io->io_Device, nullptr);
    standin::failDeviceOpen("echo.device");
    EXPECT_NE(OpenDevice("echo.device", 0, req(), 0), 0);
    // Drops the planned failure so that the next open reaches the driver.
    standin::resetFailures();
    ASSERT_EQ(OpenDevice("echo.device", 3, req(), 0), 0);
    EXPECT_EQ(device->openedUnit, 3u);
    CloseDevice(req());
}

TEST_F(Devices, DoIOReturnsQuickAndLaterCompletions) {
    ASSERT_EQ(OpenDevice("echo.device", 0, req(), 0), 0);
    io->io_Command = CMD_READ;
    EXPECT_EQ(DoIO(req()), 0);
    EXPECT_EQ(io->io_Actual, 5u);

    io->io_Command = CMD_WRITE;
    SendIO(req());
    EXPECT_EQ(CheckIO(req()), nullptr) << "still in progress";
    device->finishLater();
    EXPECT_EQ(WaitIO(req()), 0);
    EXPECT_EQ(io->io_Actual, 11u);
    EXPECT_EQ(GetMsg(port), nullptr) << "WaitIO took the reply out of the port";

    io->io_Command = 200;
    EXPECT_EQ(DoIO(req()), IOERR_NOCMD);
    CloseDevice(req());
}

TEST_F(Devices, AbortIOEndsAPendingRequest) {
    ASSERT_EQ(OpenDevice("echo.device", 0, req(), 0), 0);
    io->io_Command = CMD_WRITE;
    SendIO(req());
    EXPECT_EQ(AbortIO(req()), 0);
    // An aborted request is still collected with WaitIO, which returns the error set by abortIO.
    EXPECT_EQ(WaitIO(req()), IOERR_ABORTED);
    CloseDevice(req());
}

}  // namespace
