#include "dos/bridge/PseudoTerminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "dos/shell/HostProcess.h"
#include "dos/SpawnScopes.h"
#include "launch/GlOffEnvironment.h"
#include "standin/bridge.h"
#include "standin/dos.h"

namespace standin::bridge {

namespace {

struct ShellChoice {
    std::mutex mutex;
    std::string program;
};

ShellChoice& shellChoice()
{
    static ShellChoice* choice = new ShellChoice;  // bridges may outlive exit
    return *choice;
}

constexpr unsigned short StartColumns = 80;
constexpr unsigned short StartRows = 24;

// Variables the shell must not inherit: the locale is set below, and
// COLUMNS and LINES would win over the terminal's size, which changes.
constexpr std::string_view DroppedVariables[] = {"LC_ALL", "LC_CTYPE", "COLUMNS", "LINES", "TERM", "TERMINFO_DIRS", "ENV"};

// ansi promises a wrap the moment the last column is written; the page holds
// it until the next character, so the type declared is ansi with xenl, from
// the terminfo drawer beside the program.
constexpr const char* OwnTerminalType = "quillmere-ansi";

bool dropped(std::string_view entry)
{
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const auto variable : DroppedVariables) {
        if (name == variable) {
            return true;
        }
    }
    return false;
}

bool localeExists(const char* name)
{
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return false;
    }
    ::freelocale(locale);
    return true;
}

// TERM, and TERMINFO_DIRS with the program's drawer before the inherited
// ones (or, by the empty entry, the system's); plain ansi, and the inherited
// list, when the drawer lacks the entry or its path cannot stand in a list.
void addTerminalType(std::vector<std::string>& environment)
{
    const std::string drawer = programDirectory() + "/terminfo";
    const char* inherited = std::getenv("TERMINFO_DIRS");
    std::error_code error;
    if (drawer.find(':') != std::string::npos ||
        !std::filesystem::exists(drawer + "/q/" + OwnTerminalType, error)) {
        environment.emplace_back("TERM=ansi");
        if (inherited != nullptr) {
            environment.push_back(std::string("TERMINFO_DIRS=") + inherited);
        }
        return;
    }
    environment.push_back(std::string("TERM=") + OwnTerminalType);
    environment.push_back("TERMINFO_DIRS=" + drawer + ":" + (inherited != nullptr ? inherited : ""));
}

}  // namespace

void setShellProgram(const std::string& program)
{
    std::lock_guard lock(shellChoice().mutex);
    shellChoice().program = program;
}

termios initialModes()
{
    termios modes{};
    modes.c_iflag = ICRNL | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD;
    modes.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ISIG | IEXTEN | EXTPROC;
    for (auto& c : modes.c_cc) {
        c = _POSIX_VDISABLE;
    }
    modes.c_cc[VINTR] = 0x03;
    modes.c_cc[VQUIT] = 0x1c;
    modes.c_cc[VSUSP] = 0x1a;
    modes.c_cc[VEOF] = 0x04;
    modes.c_cc[VERASE] = 0x08;
    modes.c_cc[VKILL] = 0x15;
    modes.c_cc[VWERASE] = 0x17;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::cfsetispeed(&modes, B38400);
    ::cfsetospeed(&modes, B38400);
    return modes;
}

int openMaster(std::string& error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return -1;
    }
    const auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        ::close(master);
        return -1;
    };
    if (::grantpt(master) != 0) {
        return fail("grantpt");
    }
    if (::unlockpt(master) != 0) {
        return fail("unlockpt");
    }
    int on = 1;
    if (::ioctl(master, TIOCPKT, &on) != 0) {
        return fail("TIOCPKT");
    }
    // On a master the terminal calls act on the slave's modes and size.
    const termios modes = initialModes();
    if (::tcsetattr(master, TCSANOW, &modes) != 0) {
        return fail("tcsetattr");
    }
    winsize size{};
    size.ws_col = StartColumns;
    size.ws_row = StartRows;
    if (::ioctl(master, TIOCSWINSZ, &size) != 0) {
        return fail("TIOCSWINSZ");
    }
    const int flags = ::fcntl(master, F_GETFL);
    if (flags < 0 || ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        return fail("fcntl");
    }
    return master;
}

ShellCommand shellCommand(const std::string& scriptHostPath)
{
    std::string chosen;
    {
        std::lock_guard lock(shellChoice().mutex);
        chosen = shellChoice().program;
    }
    const std::string bash = chosen.empty() ? shell::findProgram("bash") : std::string();

    ShellCommand command;
    for (std::string& entry : sim::GlOffEnvironment::asReceived()) {
        if (!dropped(entry)) {
            command.environment.push_back(std::move(entry));
        }
    }
    addTerminalType(command.environment);
    if (localeExists("C.UTF-8")) {
        command.environment.emplace_back("LC_CTYPE=C.UTF-8");
    }

    if (!bash.empty()) {
        // Without line editing: a shell that edits makes the terminal raw at
        // every prompt, and the page would never edit, complete or recall.
        command.program = bash;
        command.arguments = {"bash", "--noediting", "--noprofile"};
        if (scriptHostPath.empty()) {
            command.arguments.emplace_back("--norc");
        } else {
            command.arguments.emplace_back("--rcfile");
            command.arguments.push_back(scriptHostPath);
        }
        command.arguments.emplace_back("-i");
        return command;
    }
    command.program = chosen.empty() ? "/bin/sh" : chosen;
    command.arguments = {"sh", "-i"};
    if (!scriptHostPath.empty()) {
        command.environment.push_back("ENV=" + scriptHostPath);
    }
    return command;
}

pid_t spawnShell(int master, const ShellCommand& command, const std::string& directory, std::string& error)
{
    char slave[128];
    if (::ptsname_r(master, slave, sizeof slave) != 0) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return -1;
    }
    spawn::FileActions actions;
    // Opened in the new session, without O_NOCTTY: the slave becomes the
    // shell's controlling terminal.
    ::posix_spawn_file_actions_addopen(actions.get(), 0, slave, O_RDWR, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), 0, 1);
    ::posix_spawn_file_actions_adddup2(actions.get(), 0, 2);
    if (!directory.empty()) {
        ::posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
    }
    // Every descriptor of the stand-in is close-on-exec; others the host
    // program opened may not be.
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);

    spawn::Attributes attributes;
    attributes.newSessionWithDefaultSignals();

    std::vector<char*> argv = spawn::pointersTo(command.arguments);
    std::vector<char*> envp = spawn::pointersTo(command.environment);
    pid_t pid = -1;
    const int status =
        ::posix_spawn(&pid, command.program.c_str(), actions.get(), attributes.get(), argv.data(), envp.data());
    if (status != 0) {
        error = command.program + ": " + std::strerror(status);
        return -1;
    }
    return pid;
}

}  // namespace standin::bridge

void standin::setShellProgram(const std::string& program) { standin::bridge::setShellProgram(program); }
