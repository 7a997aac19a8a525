#pragma once

// Test API of the shell bridge behind "newshell": which shell it starts.
//
//   standin::setShellProgram("/bin/sh");   // POSIX sh even where bash is
//   standin::setShellProgram("");          // back to the default

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// "" (the default): bash when it is on PATH, else /bin/sh. Any other path is
// started as /bin/sh is (sh -i, the start-up script in ENV); a path that
// cannot be started makes the shell's start fail.
void setShellProgram(const std::string& program);

// The most WRITE packets a bridge had sent and not yet seen answered, at any
// moment since the start or the last reset.
std::size_t bridgeWritesInFlightPeak();
void resetBridgeWritesInFlightPeak();

// What the last bridge to wait was waiting with, in words: its WRITEs in
// flight, output read and not yet sent, typed bytes not yet passed to the
// terminal, what the terminal is watched for. For a failed test's report.
std::string bridgeLastWait();

// How many times the bridges have waited since the start: a bridge that
// waits on something always ready wakes at once, again and again.
std::uint64_t bridgeWaits();

}  // namespace standin
