#include "Shell/ConsoleMountScope.hpp"

#include <chrono>
#include <utility>

#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include "AOS/Dos/Library.hpp"
#include "Shell/ShellService.hpp"

// Last: system() runs its line through the DOS shell.
#include <dos/shellcmd.h>

namespace {

constexpr const char* DeviceName = "skelda";
constexpr const char* MountCommand = "mount skelda/SKELDA";
constexpr const char* DismountCommand = "assign skelda: dismount";

// Consoles still open at the end hang up once their pages are gone; their
// last messages are handled for this long at most.
constexpr std::chrono::seconds DrainLimit{3};
constexpr LONG DrainPauseTicks = 5;

bool deviceMounted()
{
    return AOS::Dos::Library::FindDosEntry(DeviceName, LDF_DEVICES) != nullptr;
}

}  // namespace

ConsoleServiceCalls ConsoleServiceCalls::shellService()
{
    return {&ShellService_Create, &ShellService_Destroy, &ShellService_HandleSignals, &ShellService_SetClosing};
}

ConsoleMountScope::ConsoleMountScope() : ConsoleMountScope(ConsoleServiceCalls::shellService()) {}

ConsoleMountScope::ConsoleMountScope(ConsoleServiceCalls service) : service_(std::move(service))
{
    mount();
    try {
        servicePort = service_.create();
    } catch (...) {
        dismount();
        throw;
    }
}

ConsoleMountScope::~ConsoleMountScope()
{
    endService();
    dismount();
}

void ConsoleMountScope::mount()
{
    mounted = false;
    if (deviceMounted()) {
        return;
    }
    // A failure is not reported here: it shows when a shell cannot open
    // the device. Through system() the command's lines reach the output.
    system(MountCommand);
    mounted = deviceMounted();
}

void ConsoleMountScope::dismount()
{
    if (mounted) {
        system(DismountCommand);
        mounted = false;
    }
}

void ConsoleMountScope::endService()
{
    if (servicePort == nullptr) {
        return;
    }
    service_.setClosing(servicePort);
    const auto deadline = std::chrono::steady_clock::now() + DrainLimit;
    // Called with no signals, the service only answers its ports' mask.
    ULONG portSignals = service_.handleSignals(servicePort, 0);
    // The run's last wait may have taken signals whose messages were never
    // handled: the first pass looks at every port.
    bool firstPass = true;
    while (service_.destroy(servicePort) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        ULONG pending = SetSignal(0, portSignals) & portSignals;
        if (firstPass) {
            pending = portSignals;
            firstPass = false;
        }
        portSignals = service_.handleSignals(servicePort, pending);
        Delay(DrainPauseTicks);
    }
    servicePort = nullptr;
}
