#ifndef STANDIN_DOS_BRIDGE_TERMINALINPUT_H
#define STANDIN_DOS_BRIDGE_TERMINALINPUT_H

// What the bridge does with typed input before it reaches the shell.
//
// The terminal runs with EXTPROC set, so the kernel leaves the input rules
// to this side: no echo, no erase, no CR -> LF, no signal characters. The
// bridge applies them from the slave's termios as last read:
//
// - ISIG: VINTR, VQUIT, VSUSP become SIGINT, SIGQUIT, SIGTSTP for the
//   terminal's foreground group, and the byte is dropped; unless NOFLSH,
//   the input not yet read by the shell's side and the output not yet
//   shown are dropped first, so that the echo of the character is the last
//   thing shown before what comes after the signal;
// - IGNCR, ICRNL, INLCR;
// - the page's mode (pageModeOf): in cooked mode the page edits and echoes
//   lines itself; with ICANON but without ECHO (a password prompt) the line
//   is edited here and nothing is echoed; without ICANON the bytes pass at
//   once, echoed here as the kernel would (ECHOCTL) when ECHO is set.
//
// Input arrives in UTF-8 already; an erase takes away a whole character.

#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

namespace standin::bridge {

enum class PageMode { Cooked, Raw };

// Cooked exactly when the terminal edits and echoes lines (ICANON and ECHO).
PageMode pageModeOf(const termios& modes);

struct InputAction {
    enum Kind {
        Queue,   // bytes for the shell
        Signal,  // a signal for the foreground group
        Flush,    // drop what is queued for the shell and not yet read by it
        Discard,  // drop the shell's output not yet shown
        Echo,     // bytes to show on the page (UTF-8)
    } kind;
    std::string bytes;  // Queue, Echo
    int signal = 0;     // Signal
};

class TerminalInput {
public:
    // The actions for typed bytes, in order.
    std::vector<InputAction> feed(std::string_view bytes, const termios& modes);
    // Ctrl-C from the page: what the interrupt character typed at the
    // terminal does with ISIG (queued input and the line edited here
    // dropped unless NOFLSH, and output not yet shown, SIGINT for the
    // foreground group, the character echoed as ECHO and ECHOCTL say);
    // VINTR as a plain byte without ISIG.
    std::vector<InputAction> interrupt(const termios& modes);
    // Ctrl-D from the page: end of file in the terminal's canonical form
    // (VEOF, or a line being edited here handed over without its end), 0x04
    // as a plain byte otherwise.
    std::vector<InputAction> endOfFile(const termios& modes);
    // Forgets the line being edited here (its input was flushed).
    void dropLine() { line_.clear(); }
    const std::string& line() const { return line_; }

private:
    void edit(unsigned char byte, const termios& modes, std::vector<InputAction>& out);
    void signalFor(unsigned char byte, int signal, const termios& modes, std::vector<InputAction>& out);
    void eraseCharacter();

    std::string line_;  // a line being edited here (password mode)
};

}  // namespace standin::bridge

#endif
