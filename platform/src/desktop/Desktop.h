#pragma once

// Whether the stand-in shows its windows on the Linux desktop. The desktop
// host (GTK 4) is a library of its own, loaded only when a display is used,
// so headless runs and tests never load GTK.

#include <intuition/classusr.h>

namespace standin::desktop {

enum class Mode {
    Automatic,  // the built program: windows when a display works and no script is given
    Headless,   // whole-program test runs, unless the test asks for a display
    Display,    // a test that hands the run its own X server
};

void setMode(Mode mode);
Mode mode();

// Called by the start-up before the program's main: starts the host when
// the mode asks for it and a display works (DISPLAY or WAYLAND_DISPLAY set
// and the connection opens). False when the run stays headless.
bool startIfWanted(bool scriptGiven);

// True once the host runs.
bool running();
// Makes what the window's desktop window needs ahead of its opening, where
// that costs (its menu bar), when the host runs and the window is not open.
void prepareWindow(Object *win);

// Recorded by the start-up of a run that shows no windows: nothing starts
// the host in this process from then on. Until then (a test process that
// never went through the start-up may start the host at any time)
// headlessForGood is false.
void stayHeadless();
bool headlessForGood();

// Closes the host's windows and its display connection. A later
// startIfWanted starts it again on the display named then: a test process
// that runs several tests, each on an X server of its own.
void stop();

}  // namespace standin::desktop
