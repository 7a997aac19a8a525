#include "dos/bridge/ShellBridge.h"

#include <termios.h>
#include <unistd.h>

namespace standin::bridge {

PageModes pageModesOf(const termios& modes)
{
    // The job characters act only while the terminal makes signals of them.
    const auto character = [&](int index) -> unsigned char {
        return (modes.c_lflag & ISIG) && modes.c_cc[index] != _POSIX_VDISABLE ? modes.c_cc[index] : 0;
    };
    return {pageModeOf(modes), (modes.c_lflag & NOFLSH) != 0, character(VSUSP), character(VQUIT)};
}

void ShellBridge::refreshModes()
{
    termios now{};
    if (master_.get() < 0 || ::tcgetattr(master_.get(), &now) != 0) {
        return;
    }
    if (!(now.c_lflag & EXTPROC)) {
        // "stty sane" and its kind clear it: the input rules stay here.
        now.c_lflag |= EXTPROC;
        ::tcsetattr(master_.get(), TCSANOW, &now);
    }
    modes_ = now;
    // Programs rewrite unchanged modes (bash after an interrupted job), so
    // the page's mode is compared, not the change reported.
    const PageModes wanted = pageModesOf(modes_);
    if (wanted == pageModes_) {
        modeDue_.reset();
    } else {
        modeDue_ = wanted;
    }
    trySendMode();
}

}  // namespace standin::bridge
