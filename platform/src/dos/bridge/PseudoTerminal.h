#ifndef STANDIN_DOS_BRIDGE_PSEUDOTERMINAL_H
#define STANDIN_DOS_BRIDGE_PSEUDOTERMINAL_H

// The pseudo-terminal of a shell page and the shell on it.
//
// The master is opened close-on-exec and without becoming anyone's
// controlling terminal; the slave is opened only by the shell's own start,
// after its new session began, so that it becomes the shell's controlling
// terminal (job control, Ctrl-C reaching the job) and never the program's.
// The program never opens /dev/tty.
//
// The slave's modes: ICANON ECHO ECHOE ECHOK ECHOCTL ISIG IEXTEN EXTPROC;
// ICRNL IUTF8 without IXON; OPOST ONLCR; Backspace sends 0x08. EXTPROC
// makes the kernel leave echo, erase, CR -> LF and the signal characters to
// the bridge (TerminalInput.h). Packet mode reports every change of modes.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace standin::bridge {

// The terminal's modes as a shell page's terminal starts.
termios initialModes();

// A master, packet mode on, non-blocking, 80 x 24; -1 with the reason.
int openMaster(std::string& error);

// How the shell is started.
struct ShellCommand {
    std::string program;
    std::vector<std::string> arguments;  // argv, the name first
    std::vector<std::string> environment;
};

// bash --noediting --noprofile --rcfile SCRIPT -i when bash is on PATH (and
// no other shell was chosen), else /bin/sh -i with ENV=SCRIPT; without a
// script: --norc, no ENV. The environment is the program's with
// TERM=quillmere-ansi (ansi with xenl) and TERMINFO_DIRS searching the
// program's terminfo drawer first (TERM=ansi without it), LC_CTYPE=C.UTF-8
// (when the locale exists), without LC_ALL, COLUMNS and LINES.
ShellCommand shellCommand(const std::string& scriptHostPath);

// Starts the shell in a session of its own with the slave of the master as
// its terminal and its standard streams, in the directory; its pid, or -1
// with the reason.
pid_t spawnShell(int master, const ShellCommand& command, const std::string& directory, std::string& error);

// The program the shell runs: "" is the default choice (bash when on PATH,
// else /bin/sh); any other path is started as /bin/sh is.
void setShellProgram(const std::string& program);

}  // namespace standin::bridge

#endif
