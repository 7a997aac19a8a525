#pragma once

// Mounts the test handler library (tests/helpers/TestHandler.h) through the
// stand-in's own "mount" and waits for its processes. The stand-in's error
// list must be empty at the end unless a test takes its entries out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/errors.h>

#include "TestHandler.h"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

class HandlerFixture : public ::testing::Test {
protected:
    TemporaryDirectory dir;
    TestHandlerControl& handler = *quillmereTestHandler;
    // The devices the tests mount; whether each was there before the test.
    static constexpr const char* kMountedNames[] = {"TESTDEV", "TMP"};
    std::vector<bool> mountedBefore;

    // Tests of one program share the control record and the device list:
    // each starts with a fresh record and no test device mounted.
    void SetUp() override {
        resetHandler();
        for (const char* name : kMountedNames) mountedBefore.push_back(device(name) != nullptr);
    }

    void TearDown() override {
        EXPECT_TRUE(waitUntil([&] { return handler.ended == handler.started; })) << "a console still runs";
        EXPECT_TRUE(waitUntil([] { return FindTask("TESTDEV") == nullptr; }));
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
        for (std::size_t i = 0; i < std::size(kMountedNames) && i < mountedBefore.size(); ++i) {
            const char* name = kMountedNames[i];
            if (!mountedBefore[i] && device(name)) {
                EXPECT_EQ(run(std::string("assign ") + name + ": dismount"), 0) << name;
            }
        }
        EXPECT_TRUE(waitUntil([&] { return handler.unloads == handler.loads; })) << "the handler library stays loaded";
    }

    void resetHandler() {
        handler.loads = 0;
        handler.unloads = 0;
        handler.started = 0;
        handler.ended = 0;
        const TestHandlerControl fresh;
        handler.startupRes1 = fresh.startupRes1;
        handler.startupRes2 = fresh.startupRes2;
        handler.releaseDelayTicks = fresh.releaseDelayTicks;
        handler.forwardName = fresh.forwardName;
        handler.readText = fresh.readText;
        handler.answers.clear();
        std::lock_guard lock(handler.mutex);
        handler.startups.clear();
        handler.packets.clear();
        handler.written.clear();
    }

    static std::string handlerLine() { return "Handler = " + platformPathOf(QUILLMERE_TEST_HANDLER) + "\n"; }

    // Writes a mount file below the test's directory; its platform path.
    std::string mountFile(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return dir.platformPath() + "/" + name;
    }

    // Runs a command line through SystemTagList; its error stream in *error.
    LONG run(const std::string& line, std::string* error = nullptr) {
        const std::string errorFile = dir.platformPath() + "/.error";
        BPTR out = Open((dir.platformPath() + "/.output").c_str(), MODE_NEWFILE);
        BPTR err = Open(errorFile.c_str(), MODE_NEWFILE);
        const LONG code = SystemTags(line.c_str(), SYS_Output, out, NP_Error, err, TAG_DONE);
        Close(out);
        Close(err);
        if (error) *error = dir.read(".error");
        return code;
    }

    void mount(const std::string& extra = {}) {
        ASSERT_EQ(run("mount " + mountFile("TESTDEV", handlerLine() + extra)), 0);
    }

    static DosList* device(const char* name = "TESTDEV") {
        DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
        DosList* found = FindDosEntry(list, name, LDF_DEVICES);
        UnLockDosList(LDF_DEVICES | LDF_READ);
        return found;
    }

    static FileHandle* handleOf(BPTR file) { return reinterpret_cast<FileHandle*>(file); }

    std::vector<TestPacket> packets(LONG type) {
        std::lock_guard lock(handler.mutex);
        std::vector<TestPacket> out;
        for (const TestPacket& p : handler.packets)
            if (p.type == type) out.push_back(p);
        return out;
    }

    std::string written() {
        std::lock_guard lock(handler.mutex);
        return handler.written;
    }
};
