#pragma once

// How long every desktop test waits, sized from what a step takes on two
// cores kept busy beside the test (GTK's cairo renderer, the test's own X
// server): a program's start until its main window's boxes, at most some
// 3 s; any later step (a click's effect, a picture shown, a git command
// run, the end after a close request), at most some 1.5 s. Each has a
// margin of six times or more. A sanitizer build takes some four times as
// long, as its ctest time-outs do.

#include "SanitizerSlowdown.hpp"

namespace desktopwaits {

constexpr int StartMs = 20000 * SanitizerSlowdown;
constexpr int StepMs = 10000 * SanitizerSlowdown;

}  // namespace desktopwaits
