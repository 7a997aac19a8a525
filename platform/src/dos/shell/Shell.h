#ifndef STANDIN_DOS_SHELL_SHELL_H
#define STANDIN_DOS_SHELL_SHELL_H

// The command shell behind SystemTagList, Execute and system().
//
// A line (CommandLine.h) is run command by command. The first word names a
// built-in command or a host program, found on the host's PATH (a name with
// ":" or "/" is a path, resolved like any other). Host programs are started
// with an argument vector (HostProcess.h) and their output and error streams
// are pumped into the shell's streams; a stream that has a host descriptor is
// handed to the program directly.
//
// As the platform's shell does, a command that cannot be found or started
// ends with return code 20 and its line ("name: Unknown command", or the
// reason it did not start) on the error stream (the output when there is
// none); and the shell writes "name failed returncode N" when a command ends
// with a return code of 10 or more, on its own output (not on a redirected
// one), so that the caller reads them. A host program that a signal ended
// gets return code 20 and, before that note, "name ended by signal N
// (description)".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/shell/CommandLine.h"
#include "dos/shell/QuietWatch.h"

namespace standin::shell {

constexpr int ReturnOk = 0;
constexpr int ReturnWarn = 5;
constexpr int ReturnError = 10;
constexpr int ReturnFail = 20;

// One of a command's streams.
class Stream {
public:
    virtual ~Stream() = default;
    // A host descriptor the program can use directly, or -1.
    virtual int hostDescriptor() { return -1; }
    virtual bool write(const char* data, std::size_t length) = 0;
};

enum class OpenMode { Read, Write, Append };

// What the shell needs of the DOS layer around it.
class Environment {
public:
    virtual ~Environment() = default;
    // A DOS name opened for a redirection, relative to the host directory;
    // null when it cannot be opened.
    virtual std::unique_ptr<Stream> open(const std::string& name, OpenMode mode,
                                         const std::string& directory) = 0;
    // The host path of a DOS path, relative to the host directory; empty
    // when it does not resolve (an unknown volume).
    virtual std::string hostPath(const std::string& name, const std::string& directory) = 0;
};

struct Context {
    std::string directory;  // host directory of the command; "" keeps the process's
    // The command's drawer held open (a lock from LockHeldDrawer), -1 for
    // none: its host programs start in that very drawer, whatever the name
    // directory leads to by then. Valid while the command's lock lives.
    int directoryDescriptor = -1;
    Stream* input = nullptr;   // null: nothing to read (the null device)
    Stream* output = nullptr;  // null: discarded
    Stream* error = nullptr;   // null: discarded
    std::shared_ptr<Environment> environment;
    // Set for a command started with "run": a built-in that starts a host
    // program (BuiltinKind::Starter) returns once it has started, without
    // waiting for it.
    bool detached = false;
    // Changes to the environment of every host program the command starts
    // (SYS_HostVariables: "NAME=value", "NAME", "NAME*"; childEnvironment).
    std::vector<std::string> variables;
    // The watch for a peer that stopped answering (SYS_HostQuietSeconds,
    // SYS_HostQuietPrograms; QuietWatch.h) over every host program the
    // command starts and waits for.
    QuietLimit quiet;
    // Set for the command "run" starts in a background process: its host
    // programs go on by themselves and stay when the program ends
    // (RunningPrograms.h).
    bool background = false;
};

// Runs every command of the text in turn; the last command's return code.
int runText(const std::string& text, const Context& context);

// A host program started on the caller's thread, to be waited for on
// another (startSimpleCommand, finishSimpleCommand).
struct StartedHost;
struct StartedHostDeleter {
    // A program never waited for is ended with its group and reaped.
    void operator()(StartedHost* started) const;
};
using StartedHostPointer = std::unique_ptr<StartedHost, StartedHostDeleter>;
struct StartedCommand {
    bool taken = false;  // the text was one host program run as it stands
    std::string name;
    StartedHostPointer started;  // null: it failed to start
    int failure = ReturnFail;  // its return code when it failed to start
};

// A text that is one host program with no redirection (no built-in, no
// "run") is started here, as runText would start it, and taken; any other
// text is left (taken false) for runText. Its reason for failing to start
// is written at once.
StartedCommand startSimpleCommand(const std::string& text, const Context& context);
// Waits for the taken command as runText would: pumps its streams until it
// has ended, writes runCommand's note; its return code.
int finishSimpleCommand(StartedCommand& command, const Context& context);

// Runs one parsed command.
int runCommand(const CommandLine& command, const Context& context);

// Built-in commands, found before any host program ("run", "open",
// "newshell" (NewShell.h), and "mount" and "assign", MountCommands.h).
// "newshell" and "open" are reserved: were no built-in of that name
// registered, they would be unknown commands, never host programs.
//
// A starter checks what it needs (arguments, files, a display) and starts a
// host program. "run" calls a starter in the caller's process with
// Context::detached set, so that a failed check reaches the caller's streams
// and return code; every other command, and a command that cannot be found
// (which fails at once, 20), runs in a background process whose failures
// nobody sees. "run DETACH command" is the same as "run command".
// A built-in's name may be a platform path ("sys:Applications/..."): it then
// stands for the program the stand-in's system volume holds there.
using Builtin = std::function<int(const CommandLine& command, const Context& context)>;
enum class BuiltinKind { Plain, Starter };
void registerBuiltin(const std::string& name, Builtin builtin, BuiltinKind kind = BuiltinKind::Plain);

// Runs a host program (full path) with the argument vector (its name first)
// in the context's directory and streams, pumping its output and error into
// them until it has ended; its return code. A program that cannot be started
// gives its reason on the error stream, as the line of `name`, and 20. One
// that the context's quiet watch ended has its note (dos/dostags.h) on the
// error stream, and 20.
int runHostProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Context& context);

// Whether the command ("run" and "run DETACH" looked through) starts a host
// program, found on the host's PATH or by a path, rather than a built-in.
bool startsHostProgram(const CommandLine& command, const Context& context);

// The stream for a command's error lines: its error stream, or its output
// when it has none.
Stream* errorStream(const Context& context);

// Writes a text to a stream (nothing for a null stream).
void writeText(Stream* stream, const std::string& text);

}  // namespace standin::shell

#endif
