#pragma once

// What the test handler library (test_handler.cpp) and the handler tests
// share. The test program defines `quillmereTestHandler` (exported); the
// library, loaded by "mount" with RTLD_LOCAL, finds it with dlsym and
// answers packets as it says, recording what it saw.
//
// A console of the test handler: the start-up is answered as startupRes1/2
// says (DOSTRUE with a packet port of its own); opens are counted (an open
// of forwardName is forwarded to a further process started from dn_SegList,
// the way a console handler serves its special names; compared without
// regard to case); END answers the held
// packets first, in order, then itself, and the last END ends the process
// after releaseDelayTicks. READ copies readText; WRITE appends to written;
// DISK_INFO gives ID_CON_DISK. Any other action is answered from `answers`
// (now, held until the next END, or dropped), else DOSFALSE with 209.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <dos/dosextens.h>

constexpr SIPTR TestForwardTag = static_cast<SIPTR>(0x98761234);

enum class TestAnswerMode { Now, Hold, Drop };

struct TestHandlerAnswer {
    LONG action = 0;
    SIPTR res1 = 0;
    SIPTR res2 = 0;
    TestAnswerMode mode = TestAnswerMode::Now;
};

struct TestStartup {
    std::string name;          // the BSTR's characters
    bool nulTerminated = false;
    SIPTR startup = 0;
    DosList* node = nullptr;
    SIPTR tag = 0;             // Arg4
    // The process it arrived at.
    std::string processName;
    bool hasCli = false;
    BPTR currentDir = 0, input = 0, output = 0, error = 0;
    MsgPort* consoleTask = nullptr;
    int priority = 0;
    std::size_t stackBytes = 0;
    std::string entry;         // which entry of the library ran
};

struct TestPacket {
    int console = 0;           // 1-based number of the process that got it
    LONG type = 0;
    SIPTR arg1 = 0;
    MsgPort* replyPort = nullptr;
    std::string name;          // opens: the name (Arg3), "(forwarded)" for Arg3 = -1
};

struct TestHandlerControl {
    std::atomic<int> loads{0}, unloads{0}, started{0}, ended{0};
    SIPTR startupRes1 = DOSTRUE;
    SIPTR startupRes2 = 0;
    LONG releaseDelayTicks = 0;
    std::string forwardName = "CONSOLE:NEWPAGE";
    std::string readText = "typed";
    std::vector<TestHandlerAnswer> answers;

    std::mutex mutex;  // guards what follows
    std::vector<TestStartup> startups;
    std::vector<TestPacket> packets;
    std::string written;
};

// Never destroyed: a handler thread may still run while the program exits.
extern "C" TestHandlerControl* quillmereTestHandler;
