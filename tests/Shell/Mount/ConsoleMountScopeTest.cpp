#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <proto/exec.h>

#include "ConsoleDrawer.hpp"
#include "Shell/ConsoleMountScope.hpp"

namespace {

using Lines = std::vector<std::string>;

const std::string MountFailed = "mount: skelda/SKELDA: not found\nmount failed returncode 20\n";

// A shell service that records what the scope asks of it, and whether the
// device was listed when the service was made and when it was last asked to
// go. Its ports' signal is a real signal bit of the test's task.
class RecordingService {
public:
    RecordingService()
    {
        bit_ = AllocSignal(-1);
        mask = bit_ >= 0 ? 1UL << bit_ : 0;
    }
    ~RecordingService()
    {
        SetSignal(0, mask);
        FreeSignal(bit_);
    }
    RecordingService(const RecordingService&) = delete;
    RecordingService& operator=(const RecordingService&) = delete;

    ConsoleServiceCalls calls()
    {
        ConsoleServiceCalls calls;
        calls.create = [this]() -> MsgPort* {
            log.push_back("create");
            listedAtCreate = ConsoleDrawer::deviceListed();
            if (throwOnCreate) {
                throw std::runtime_error("no service");
            }
            return &port;
        };
        calls.destroy = [this](MsgPort* given) -> LONG {
            EXPECT_EQ(given, &port);
            log.push_back("destroy");
            listedAtLastDestroy = ConsoleDrawer::deviceListed();
            ++destroys;
            if (destroys == signalOnDestroy) {
                SetSignal(mask, mask);  // a message arrived meanwhile
            }
            return refusals < 0 || destroys <= refusals ? 0 : 1;
        };
        calls.handleSignals = [this](MsgPort* given, ULONG signals) -> ULONG {
            EXPECT_EQ(given, &port);
            log.push_back(signals == 0 ? "handle none" : signals == mask ? "handle ports" : "handle other");
            return mask;
        };
        calls.setClosing = [this](MsgPort* given) {
            EXPECT_EQ(given, &port);
            log.push_back("closing");
        };
        return calls;
    }

    MsgPort port{};
    ULONG mask = 0;
    bool throwOnCreate = false;
    int refusals = 0;         // destroy refuses this many times; -1: always
    int signalOnDestroy = 0;  // the call of destroy during which the ports' signal arrives
    int destroys = 0;
    Lines log;
    bool listedAtCreate = false;
    bool listedAtLastDestroy = false;

private:
    BYTE bit_ = -1;
};

class ConsoleMountScopeTest : public ::testing::Test {
protected:
    ConsoleDrawer drawer;
};

TEST_F(ConsoleMountScopeTest, MountsOnlyAMissingDeviceAndDismountsOnlyWhatItMounted)
{
    struct Case {
        std::string name;
        bool mountFile;
        bool mountedBefore;
        bool mounted;  // the scope's flag
        std::string output;  // what the scope's commands wrote
        bool listedAfter;
    };
    // A mount of a listed device, or a dismount of a missing one, would
    // fail with lines on the output.
    const std::vector<Case> cases = {
        {"device present", true, true, false, "", true},
        {"absent, mount file there", true, false, true, "", false},
        {"absent, no mount file", false, false, false, MountFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(drawer.directory.file("skelda"));
        if (c.mountFile) {
            drawer.writeMountFile();
        }
        if (c.mountedBefore) {
            ASSERT_EQ(system("mount skelda/SKELDA"), 0);
        }
        const std::size_t before = drawer.output().size();
        RecordingService service;
        {
            const ConsoleMountScope scope(service.calls());
            EXPECT_EQ(scope.mounted, c.mounted);
            EXPECT_EQ(scope.servicePort, &service.port);
            EXPECT_EQ(ConsoleDrawer::deviceListed(), c.mountFile);
        }
        EXPECT_EQ(service.listedAtCreate, c.mountFile) << "the service is made after the mount";
        EXPECT_EQ(service.log, (Lines{"create", "closing", "handle none", "destroy"}));
        EXPECT_EQ(drawer.output().substr(before), c.output);
        EXPECT_EQ(ConsoleDrawer::deviceListed(), c.listedAfter);
        if (ConsoleDrawer::deviceListed()) {
            system("assign skelda: dismount");
        }
    }
}

TEST_F(ConsoleMountScopeTest, AnExceptionLeavingTheConstructorDismountsWhatItMounted)
{
    drawer.writeMountFile();
    RecordingService service;
    service.throwOnCreate = true;
    EXPECT_THROW(ConsoleMountScope scope(service.calls()), std::runtime_error);
    EXPECT_TRUE(service.listedAtCreate);
    EXPECT_EQ(service.log, (Lines{"create"}));
    EXPECT_FALSE(ConsoleDrawer::deviceListed());
    EXPECT_EQ(drawer.output(), "");
}

TEST_F(ConsoleMountScopeTest, NoServiceMeansNothingToDrainButTheDeviceStillGoes)
{
    drawer.writeMountFile();
    RecordingService service;
    ConsoleServiceCalls calls = service.calls();
    calls.create = [] { return static_cast<MsgPort*>(nullptr); };
    {
        const ConsoleMountScope scope(calls);
        EXPECT_EQ(scope.servicePort, nullptr);
        EXPECT_TRUE(scope.mounted);
    }
    EXPECT_TRUE(service.log.empty());
    EXPECT_FALSE(ConsoleDrawer::deviceListed());
}

// While consoles still hold the service, the scope's end closes it, then
// handles its ports between refused destroys, taking the ports' pending
// signals (the first pass looks at every port, since the run's last wait
// may have taken signals it never handled); the dismount comes last.
TEST_F(ConsoleMountScopeTest, EndDrainsTheServiceUntilItLetsGoThenDismounts)
{
    drawer.writeMountFile();
    RecordingService service;
    service.refusals = 3;
    service.signalOnDestroy = 2;
    {
        const ConsoleMountScope scope(service.calls());
        SetSignal(0, service.mask);
    }
    EXPECT_EQ(service.log, (Lines{"create", "closing", "handle none", "destroy", "handle ports", "destroy",
                                  "handle ports", "destroy", "handle none", "destroy"}));
    EXPECT_EQ(SetSignal(0, 0) & service.mask, 0u) << "the pending signal was taken";
    EXPECT_TRUE(service.listedAtLastDestroy);
    EXPECT_FALSE(ConsoleDrawer::deviceListed());
}

TEST_F(ConsoleMountScopeTest, AServiceThatNeverLetsGoIsLeftAfterThreeSecondsAndTheDeviceStillGoes)
{
    drawer.writeMountFile();
    RecordingService service;
    service.refusals = -1;
    const auto start = std::chrono::system_clock::now();
    {
        const ConsoleMountScope scope(service.calls());
    }
    const auto took = std::chrono::system_clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(3));
    EXPECT_LT(took, std::chrono::seconds(10)) << "the drain is bounded";
    // Five ticks between passes: about thirty passes in three seconds.
    EXPECT_GE(service.destroys, 10);
    EXPECT_LE(service.destroys, 32);
    EXPECT_EQ(service.log.back(), "destroy");
    EXPECT_TRUE(service.listedAtLastDestroy);
    EXPECT_FALSE(ConsoleDrawer::deviceListed());
}

}  // namespace
