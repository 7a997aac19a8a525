#ifndef STANDIN_DOS_SHELL_HOSTPROCESS_H
#define STANDIN_DOS_SHELL_HOSTPROCESS_H

// Starting host programs for the command shell: always with an argument
// vector (never through /bin/sh), in a session of their own (no controlling
// terminal, so nothing can wait for a password on a terminal the GUI does not
// have), with default signal handling and the environment of childEnvironment.

#include <string>
#include <vector>

#include <sys/types.h>

namespace standin::shell {

// The return code the shell reports for a program killed by a signal.
constexpr int ReturnCodeKilled = 20;

// The full path of a program found on the host's PATH ("" when there is none).
// A name holding a "/" is taken as it is when it names an executable file.
std::string findProgram(const std::string& name);

// The parent's environment as the program received it, with the command's
// variables applied in turn: "NAME=value" takes the place of an entry of
// that name, "NAME" removes it, "NAME*" removes every entry whose name
// starts with NAME. What a command's programs need beyond the user's
// environment (git's locale, say) comes with the command, never from here.
std::vector<std::string> childEnvironment(const std::vector<std::string>& variables = {});

struct SpawnRequest {
    std::string program;              // full path
    std::vector<std::string> arguments;  // argv, the command's name first
    std::string directory;            // "" keeps the caller's
    int input = -1;                   // -1: /dev/null
    int output = -1;
    int error = -1;
    // A drawer held open to start in, in place of directory's name (-1: none).
    int directoryDescriptor = -1;
};

// Starts the program; its pid, or -1 with the reason in error (errno text).
// variables: applied to its environment (childEnvironment).
pid_t spawnProgram(const SpawnRequest& request, std::string& error,
                   const std::vector<std::string>& variables = {});

// How a program ended: its return code (the exit code, ReturnCodeKilled
// when a signal ended it) and that signal (0 when it exited).
struct ProgramEnd {
    int code = ReturnCodeKilled;
    int signal = 0;
};

// Waits for the program to end.
ProgramEnd waitProgramEnd(pid_t pid);
// Waits for the program to end: its return code.
int waitProgram(pid_t pid);

// The shell's note for a program that a signal ended, without line end:
// "name ended by signal 9 (Killed)".
std::string signalNote(const std::string& name, int signal);

}  // namespace standin::shell

#endif
