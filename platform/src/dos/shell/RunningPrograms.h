#ifndef STANDIN_DOS_SHELL_RUNNINGPROGRAMS_H
#define STANDIN_DOS_SHELL_RUNNINGPROGRAMS_H

// The host programs the shell is running for the program's commands (git
// and the like, each leading a process group of its own), so that they end
// with the program: a SIGTERM or SIGHUP of the program's host process ends
// each of their groups before the program itself ends by that signal. A
// program its user started to go on by itself (an editor, a viewer, a
// terminal, a command started with "run") is not counted, and stays.

#include <sys/types.h>

namespace standin::shell {

// Counts one running program from its start until its end has been seen
// and before it is reaped, so that its number never names another process.
class RunningProgram {
public:
    explicit RunningProgram(pid_t pid);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

private:
    int slot_ = -1;
};

// Held while a host program is started and until it is counted (or is not
// to be counted): once an end signal has been taken no program starts, as
// the ending would not see it and it would outlive the program.
class ProgramStart {
public:
    ProgramStart();
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // False once an end signal has been taken: the program must not start.
    bool allowed() const { return allowed_; }

private:
    bool allowed_ = false;
};

// Installs the handlers of SIGTERM and SIGHUP (once; later calls do
// nothing). A thread ends the counted programs' groups (SIGTERM, SIGKILL
// after a grace they share), removes the temporary directory (T:), then the
// signal's default action ends the program.
void endProgramsWithProcess();

}  // namespace standin::shell

#endif
