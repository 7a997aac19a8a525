#ifndef STANDIN_DOS_BRIDGE_BRIDGE_H
#define STANDIN_DOS_BRIDGE_BRIDGE_H

// The bridge between a console of a packet handler (a shell page) and a
// Linux shell on a pseudo-terminal: the process behind "newshell".
//
// The bridge is an interactive CLI process (its background flag clear, so
// that the page's break keys and completion find it). It opens the console
// itself, so that the console's reader and writer are its own message port,
// and makes the console its console task. It then starts the shell and waits
// in one Wait on its port, the break signals, a resize signal, the master
// (readable while output may flow, writable while input waits for it) and
// the shell's pidfd:
//
// - one READ of 4096 bytes is outstanding while less than that waits for
//   the shell; typed input passes the terminal's input rules
//   (TerminalInput.h) and goes to the master in the order the page answered,
//   in canonical mode a line at a time once the line before was read (so a
//   program started by a line gets the lines typed after it, and VEOF reads
//   as the end of file);
// - the master is read only while fewer than 4 WRITEs are in flight, so a
//   page that holds output stops the shell's writes through the pty;
// - a change of the terminal's modes becomes a SCREEN_MODE of the page's
//   mode (cooked or raw), sent only when it differs from the page's and
//   after every earlier WRITE was answered;
// - Ctrl-C (with ISIG) signals the foreground group, dropping the input
//   typed before it and the output not shown yet (unless NOFLSH), Ctrl-D
//   (with ICANON) is the end of file; both act in their place among the
//   typed lines, as the page tells it (dos/consoleorder.h); the page is
//   told the terminal's suspend and quit characters with its mode, and
//   sends them as bytes of their own in their place; input typed after a
//   signal waits while the job it went to still holds the terminal and
//   works on it (bounded, ShellBridge.h), so that it reaches what comes
//   after;
//   the page's size reaches the terminal;
// - Latin-1 on the page, UTF-8 on the Linux side (Transcode.h).
//
// The shell ends (the master reads EIO or the pidfd fires): the output left
// is shown, the shell reaped, the console closed (its page goes). The page
// ends first (a READ answered 0 or -1): the master is closed, which hangs up
// the shell and its job; a shell still there after 2 s is killed with its
// session. No wait of the bridge is without a bound: packets that do not
// come back within 2 s are left (a protocol error) and the bridge ends.
//
// The bridge's current directory follows the shell: DupLock of it locks the
// directory of the terminal's foreground group leader, or of the shell.

#include <string>

#include <dos/dos.h>

namespace standin::bridge {

struct BridgeStart {
    std::string console;    // the DOS name the bridge opens
    std::string script;     // host path of the start-up script, or ""
    std::string directory;  // host directory the shell starts in
};

// Starts a bridge process and waits until it opened the console: 0, or 20
// with the reason in ioErr.
LONG startBridge(const BridgeStart& start, LONG& ioErr);

}  // namespace standin::bridge

#endif
