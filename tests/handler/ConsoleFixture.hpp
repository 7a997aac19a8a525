#pragma once

// Mounts the console handler library as the device TESTSK with the
// stand-in's own "mount", beside a fake shell service (FakeService.hpp).
// Consoles are opened from stand-in processes: the test's own, or further
// ones started with inProcess. The release delay is 0; at the end every
// handler process has ended, the shared block is gone and the stand-in's
// error list is empty.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include <standin/errors.h>
#include <standin/exec.h>
#include <standin/tasks.h>

#include "ConsoleLink.hpp"
#include "FakeService.hpp"
#include "HandlerGlobal.hpp"
#include "support/TemporaryDirectory.hpp"

class ConsoleFixture : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    std::unique_ptr<FakeService> service = std::make_unique<FakeService>();
    std::string device = "TESTSK";

    void SetUp() override {
        standin::setHandlerReleaseTicks(0);
        mount(device);
    }

    void TearDown() override {
        EXPECT_TRUE(waitUntil([&] { return FindTask(device.c_str()) == nullptr; })) << "a console still runs";
        EXPECT_EQ(FindSemaphore(("skelda" + device.substr(0, HandlerSemaphoreDeviceChars)).c_str()), nullptr)
            << "the shared block outlived its consoles";
        EXPECT_EQ(run("assign " + device + ": dismount"), 0);
        service.reset();
        standin::resetFailures();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Runs a command line through SystemTagList.
    LONG run(const std::string& line) {
        BPTR out = Open((dir.platformPath() + "/.output").c_str(), MODE_NEWFILE);
        const LONG code = SystemTags(line.c_str(), SYS_Output, out, NP_Error, out, TAG_DONE);
        Close(out);
        return code;
    }

    void mount(const std::string& name) {
        dir.write(name, "Handler = " + platformPathOf(QUILLMERE_SKELDA_HANDLER) + "\n");
        ASSERT_EQ(run("mount " + dir.platformPath() + "/" + name), 0) << dir.read(".output");
    }

    BPTR openConsole() {
        BPTR file = Open(service->openName(device).c_str(), MODE_OLDFILE);
        EXPECT_NE(file, 0u) << "IoErr " << IoErr();
        return file;
    }

    static FileHandle* handleOf(BPTR file) { return reinterpret_cast<FileHandle*>(file); }
    static ConsoleUnit* consoleOf(BPTR file) { return reinterpret_cast<ConsoleUnit*>(handleOf(file)->fh_Args); }
    static MsgPort* ownPort() { return &reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort; }

    HandlerGlobal* block() {
        return reinterpret_cast<HandlerGlobal*>(
            FindSemaphore(("skelda" + device.substr(0, HandlerSemaphoreDeviceChars)).c_str()));
    }

    // The block's counters change under Forbid.
    static LONG useCountOf(HandlerGlobal* global) {
        Forbid();
        const LONG count = global ? global->useCount : 0;
        Permit();
        return count;
    }

    // Sends a packet on the handle without waiting; collect it with reply().
    DosPacket* send(BPTR file, LONG type, SIPTR arg2 = 0, SIPTR arg3 = 0) {
        auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
        packet->dp_Type = type;
        packet->dp_Arg1 = static_cast<SIPTR>(handleOf(file)->fh_Args);
        packet->dp_Arg2 = arg2;
        packet->dp_Arg3 = arg3;
        SendPkt(packet, handleOf(file)->fh_Type, ownPort());
        return packet;
    }
    DosPacket* sendWrite(BPTR file, const char* text) {
        return send(file, ACTION_WRITE, reinterpret_cast<SIPTR>(text), static_cast<SIPTR>(std::strlen(text)));
    }
    // The next packet back at the test's port, or null after the time-out.
    DosPacket* reply(int milliseconds = 5000) {
        Message* message = nullptr;
        waitUntil([&] { return (message = GetMsg(ownPort())) != nullptr; }, milliseconds);
        return message ? reinterpret_cast<DosPacket*>(message->mn_Node.ln_Name) : nullptr;
    }
    static void freePacket(DosPacket* packet) { FreeDosObject(DOS_STDPKT, packet); }

    // Runs fn in a further stand-in process and waits until it has ended.
    static void inProcess(const std::function<void()>& fn, MsgPort* consoleTask = nullptr) {
        std::atomic<bool> done{false};
        Process* process = standin::exec::startProcess("console user", [&] {
            SetConsoleTask(consoleTask);
            fn();
            done = true;
        }, false);
        ASSERT_NE(process, nullptr);
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
        EXPECT_TRUE(waitUntil([] { return FindTask("console user") == nullptr; }));
    }
};
