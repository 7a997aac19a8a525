#include "dos/bridge/TerminalInput.h"

#include <csignal>

namespace standin::bridge {

namespace {

constexpr unsigned char Disabled = _POSIX_VDISABLE;

bool isSpecial(const termios& modes, int index, unsigned char byte)
{
    return modes.c_cc[index] != Disabled && modes.c_cc[index] == byte;
}

// Bytes for the shell and bytes for the page are two streams of their own:
// they join the last action of their kind since the last signal or flush.
void append(std::vector<InputAction>& out, InputAction::Kind kind, std::string_view bytes)
{
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (it->kind == InputAction::Signal || it->kind == InputAction::Flush || it->kind == InputAction::Discard) {
            break;
        }
        if (it->kind == kind) {
            it->bytes.append(bytes);
            return;
        }
    }
    out.push_back({kind, std::string(bytes), 0});
}

// The echo of a byte as the kernel gives it with ECHOCTL: control bytes
// other than tab and line feed as ^X.
std::string echoOf(unsigned char byte, const termios& modes)
{
    if (byte == '\n') {
        return (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR) ? "\r\n" : "\n";
    }
    if ((modes.c_lflag & ECHOCTL) && (byte < 0x20 || byte == 0x7f) && byte != '\t') {
        return std::string{'^', static_cast<char>(byte ^ 0x40)};
    }
    return std::string(1, static_cast<char>(byte));
}

}  // namespace

PageMode pageModeOf(const termios& modes)
{
    return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) ? PageMode::Cooked : PageMode::Raw;
}

void TerminalInput::eraseCharacter()
{
    // A character is its lead byte and the continuation bytes after it.
    while (!line_.empty()) {
        const auto last = static_cast<unsigned char>(line_.back());
        line_.pop_back();
        if ((last & 0xC0) != 0x80) {
            break;
        }
    }
}

void TerminalInput::edit(unsigned char byte, const termios& modes, std::vector<InputAction>& out)
{
    const bool canonical = modes.c_lflag & ICANON;
    const bool echo = modes.c_lflag & ECHO;
    if (!canonical || echo) {
        // Cooked: the page has edited the line. Raw: bytes pass at once.
        append(out, InputAction::Queue, std::string_view(reinterpret_cast<const char*>(&byte), 1));
        if (!canonical && echo) {
            append(out, InputAction::Echo, echoOf(byte, modes));
        }
        return;
    }
    // A line edited here, nothing echoed.
    if (isSpecial(modes, VERASE, byte) || byte == 0x08 || byte == 0x7f) {
        eraseCharacter();
    } else if (isSpecial(modes, VKILL, byte)) {
        line_.clear();
    } else if (isSpecial(modes, VEOF, byte)) {
        for (auto& action : endOfFile(modes)) {
            out.push_back(std::move(action));
        }
    } else if (byte == '\n' || isSpecial(modes, VEOL, byte)) {
        line_.push_back(static_cast<char>(byte));
        append(out, InputAction::Queue, line_);
        line_.clear();
    } else {
        line_.push_back(static_cast<char>(byte));
    }
}

void TerminalInput::signalFor(unsigned char byte, int signal, const termios& modes, std::vector<InputAction>& out)
{
    // Both before the signal: a program woken by it reads nothing typed
    // before it, and the shell's prompt after it is never dropped. The echo
    // comes after what was shown.
    if (!(modes.c_lflag & NOFLSH)) {
        line_.clear();
        out.push_back({InputAction::Flush, {}, 0});
        out.push_back({InputAction::Discard, {}, 0});
    }
    out.push_back({InputAction::Signal, {}, signal});
    if (modes.c_lflag & ECHO) {
        append(out, InputAction::Echo, echoOf(byte, modes));
    }
}

std::vector<InputAction> TerminalInput::interrupt(const termios& modes)
{
    std::vector<InputAction> out;
    const bool defined = modes.c_cc[VINTR] != Disabled;
    if (modes.c_lflag & ISIG) {
        // A terminal without an interrupt character still shows Ctrl-C as ^C.
        signalFor(defined ? modes.c_cc[VINTR] : 0x03, SIGINT, modes, out);
    } else {
        out.push_back({InputAction::Queue, std::string(1, static_cast<char>(modes.c_cc[VINTR])), 0});
    }
    return out;
}

std::vector<InputAction> TerminalInput::feed(std::string_view bytes, const termios& modes)
{
    std::vector<InputAction> out;
    for (const char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (modes.c_lflag & ISIG) {
            int signal = 0;
            if (isSpecial(modes, VINTR, byte)) {
                signal = SIGINT;
            } else if (isSpecial(modes, VQUIT, byte)) {
                signal = SIGQUIT;
            } else if (isSpecial(modes, VSUSP, byte)) {
                signal = SIGTSTP;
            }
            if (signal != 0) {
                signalFor(byte, signal, modes, out);
                continue;
            }
        }
        if (byte == '\r') {
            if (modes.c_iflag & IGNCR) {
                continue;
            }
            if (modes.c_iflag & ICRNL) {
                byte = '\n';
            }
        } else if (byte == '\n' && (modes.c_iflag & INLCR)) {
            byte = '\r';
        }
        edit(byte, modes, out);
    }
    return out;
}

std::vector<InputAction> TerminalInput::endOfFile(const termios& modes)
{
    std::vector<InputAction> out;
    if (!(modes.c_lflag & ICANON)) {
        out.push_back({InputAction::Queue, std::string(1, '\x04'), 0});
        return out;
    }
    if (!line_.empty()) {
        // The line goes as it is, without its end; VEOF on an empty line is
        // the end of file.
        out.push_back({InputAction::Queue, line_, 0});
        line_.clear();
        return out;
    }
    const unsigned char eof = modes.c_cc[VEOF] != Disabled ? modes.c_cc[VEOF] : 0x04;
    out.push_back({InputAction::Queue, std::string(1, static_cast<char>(eof)), 0});
    return out;
}

}  // namespace standin::bridge
