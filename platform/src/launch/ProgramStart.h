#pragma once

// The stand-in's start-up, shared by the built program (its wrapped main) and
// whole-program test runs: prepares the main process and calls the program's
// main as the platform's C start-up does.

namespace standin::launch {

using Main = int (*)(int argc, char **argv);

// From a shell with the arguments, or, when QUILLMERE_WORKBENCH is set in the
// host environment, as a start from the program's icon (argc 0, the start-up
// message as argv). A script named by QUILLMERE_SCRIPT is read and installed
// first; one that cannot be read or parsed ends the start with return code 20.
// The built program's run that has neither a display nor a script says so at
// its first request for input, quits, and returns 20.
int startProgram(int argc, char **argv, Main main);

}  // namespace standin::launch
