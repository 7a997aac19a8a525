// The program's start-up: GNU ld's --wrap=main makes this run first; it
// prepares the main process and calls the program's main.

#include "launch/ProgramStart.h"

extern "C" int __real_main(int argc, char** argv);

extern "C" int __wrap_main(int argc, char** argv) {
    return standin::launch::startProgram(argc, argv, &__real_main);
}
