/*
 * Turns the words of a newshell command into a request for the bridge, which opens the console and
 * runs the shell. The words are sorted into a console and an optional script, the script is
 * resolved to a host file, and then the bridge is started. Each failure on the way leaves through
 * failNewShell.
 */
#include "dos/shell/NewShell.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <sys/stat.h>

#include <proto/dos.h>
#include "dos/DosInternal.h"
#include "dos/bridge/Bridge.h"

namespace standin::shell {
namespace {

const bool newShellRegistered = [] {
    registerBuiltin("newshell", newShellCommand);
    return true;
}();

bool sameWord(const std::string& word, const char* keyword)
{
    return dos::sameTextNoCase(word, keyword);
}

int failNewShell(const Context& context, const std::string& line, LONG error)
{
    writeText(context.error, "newshell: " + line + "\n");
    dos::setIoErr(error);
    return ReturnFail;
}

}  // namespace

int newShellCommand(const CommandLine& command, const Context& context)
{
    (void)newShellRegistered;
    std::string console;
    std::string script;
    // FROM takes the word after it, so it may stand before or after the console: "newshell FROM
    // s/start CON:" and "newshell CON: FROM s/start" mean the same.
    for (std::size_t i = 1; i < command.words.size(); ++i) {
        const std::string& word = command.words[i];
        if (sameWord(word, "FROM")) {
            // Refuses a FROM with no word after it and a second FROM once a script is set.
            if (i + 1 >= command.words.size() || !script.empty()) {
                return failNewShell(context, "usage: newshell CONSOLE [FROM script]", ERROR_REQUIRED_ARG_MISSING);
            }
            script = command.words[++i];
        } else if (console.empty()) {
            console = word;
        } else {
            return failNewShell(context, "usage: newshell CONSOLE [FROM script]", ERROR_TOO_MANY_ARGS);
        }
    }
    if (console.empty()) {
        return failNewShell(context, "usage: newshell CONSOLE [FROM script]", ERROR_REQUIRED_ARG_MISSING);
    }

    bridge::BridgeStart start;
    start.console = console;
    // A context without a directory falls back to the current directory of the calling process.
    start.directory = context.directory.empty() ? dos::currentDirectoryHostPath() : context.directory;
    if (!script.empty()) {
        start.script = context.environment ? context.environment->hostPath(script, context.directory) : std::string();
        struct stat st {};
        // Checked before the bridge starts, so a missing script or a drawer in its place is
        // reported without a console being opened.
        if (start.script.empty() || ::stat(start.script.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return failNewShell(context, script + ": not found", ERROR_OBJECT_NOT_FOUND);
        }
    }
    LONG error = 0;
    const LONG result = bridge::startBridge(start, error);
    if (result != 0) {
        char text[128];
        Fault(error, nullptr, text, sizeof text);
        return failNewShell(context, "cannot open " + console + ": " + text, error);
    }
    dos::setIoErr(0);
    return ReturnOk;
}

}  // namespace standin::shell
