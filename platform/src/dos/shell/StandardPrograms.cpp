/*
 * Turns a few platform commands into starts of the host's own programs. Each command checks its
 * words, then its file if it has one, then the display, and looks for a host program before
 * launching it, so a failed check leaves nothing running. A Start object carries the name, context
 * and drawer through these steps and turns a failure into one error line and return code 20. How
 * the editor is started is worked out apart in editorStart, which hands its reason back as text
 * instead of writing it.
 */
#include "dos/shell/StandardPrograms.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include <proto/dos.h>

#include "dos/DosInternal.h"
#include "dos/shell/HostDisplay.h"
#include "dos/shell/HostProcess.h"
#include "dos/shell/WatchedStart.h"

namespace standin::shell {

namespace {

// What one start of a standard program needs: its name for messages, the
// context it runs in and the drawer it starts in.
struct Start {
    std::string name;
    // Held by reference: a Start must not outlive the context it was given, so the commands keep
    // it as a local.
    const Context& context;
    std::string directory;

    // An empty directory in the context stands for the process's own. It is replaced here, so that
    // file names are resolved and host programs started in the same drawer.
    Start(std::string programName, const Context& commandContext)
        : name(std::move(programName)),
          context(commandContext),
          directory(commandContext.directory.empty() ? dos::currentDirectoryHostPath() : commandContext.directory)
    {
    }

    // Returns the code as well as writing the line, so a check can end its command with "return
    // start.fail(...)". The reason comes without a line end.
    int fail(const std::string& reason) const
    {
        writeText(errorStream(context), name + ": " + reason + "\n");
        return ReturnFail;
    }

    // The absolute host path of the command's FILE argument; none, with the
    // platform's error written, when it does not exist.
    std::optional<std::string> existingFile(const std::string& file) const
    {
        // Without an environment the name is taken as a host path as it stands.
        std::string host = context.environment ? context.environment->hostPath(file, directory) : file;
        // A name that does not resolve is no file, never the drawer.
        struct stat info {};
        if (!host.empty()) {
            std::error_code ignored;
            // Joining keeps an absolute path and puts the drawer before a relative one: in
            // "/home/u", "a/../b.txt" becomes "/home/u/b.txt" and "/tmp/x" stays "/tmp/x". If
            // absolute() fails, the path is empty and the next test refuses it.
            host = std::filesystem::absolute(std::filesystem::path(directory) / host, ignored).lexically_normal().string();
        }
        if (host.empty() || ::stat(host.c_str(), &info) != 0) {
            SetIoErr(ERROR_OBJECT_NOT_FOUND);
            char text[256];
            // The line shows the name as the command gave it, not the host path.
            Fault(ERROR_OBJECT_NOT_FOUND, (name + ": " + file).c_str(), text, sizeof text);
            writeText(errorStream(context), std::string(text) + "\n");
            return std::nullopt;
        }
        return host;
    }

    // Starts the host program in the drawer: detached (watched for a start
    // that fails, the longer for xdg-open, which ends once it has handed the
    // file on), or waited for.
    int launch(const std::string& program, const std::vector<std::string>& arguments) const
    {
        if (context.detached) {
            const auto watch = arguments.front() == "xdg-open" ? OpenerWatch : ProgramWatch;
            // The request's error stream has to be -1, as startWatched puts its own file there.
            // Its failure text already names the host program, giving "multiview: xdg-open ended
            // with return code 3 (...)".
            if (const std::string failure = startWatched({program, arguments, directory, -1, -1, -1}, watch);
                !failure.empty()) {
                return fail(failure);
            }
            return ReturnOk;
        }
        // Only the directory differs in this copy; streams, variables and the quiet limit stay the
        // caller's.
        Context here = context;
        here.directory = directory;
        const int code = runHostProgram(program, arguments, here);
        // A code other than 0 becomes 20, so a host program ending with 3 shows its 3 only in the
        // text.
        return code == 0 ? ReturnOk
                         : fail(arguments.front() + " ended with return code " + std::to_string(code));
    }
};

// The first of the programs found on PATH, with its full path; "" for none.
std::pair<std::string, std::string> firstProgram(const std::vector<std::string>& names)
{
    // The order of the names is the order of preference.
    for (const std::string& name : names) {
        if (std::string path = findProgram(name); !path.empty()) {
            return {name, path};
        }
    }
    return {};
}

// Splits at blanks and tabs only; quotes have no special meaning. In "nano  -w" the first word
// ends at 4 and the second starts at 6; its end is npos, which substr cuts to the rest of the
// text, and the next search from npos ends the loop.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The words of $VISUAL, else of $EDITOR; empty when neither names one.
std::vector<std::string> userEditor()
{
    // A variable holding only blanks gives no words and counts as unset, so $EDITOR is still
    // tried.
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (std::vector<std::string> words = wordsOf(value != nullptr ? value : ""); !words.empty()) {
            return words;
        }
    }
    return {};
}

int multiview(const CommandLine& command, const Context& context)
{
    const Start start("multiview", context);
    // The command's own name is the first word, so one file makes two.
    if (command.words.size() != 2) {
        return start.fail("one file to show is needed");
    }
    const std::string& file = command.words[1];
    const std::optional<std::string> host = start.existingFile(file);
    if (!host) {
        return ReturnFail;
    }
    if (!hostDisplayOpens()) {
        return start.fail("no display to show " + file);
    }
    const std::string opener = findProgram("xdg-open");
    if (opener.empty()) {
        return start.fail("no viewer on this host (xdg-open)");
    }
    return start.launch(opener, {"xdg-open", *host});
}

}  // namespace

// Either failure is set, or program and arguments are. The caller adds the file as the last
// argument, which fits both the xdg-open form and the terminal form.
EditorStart editorStart(bool withFile)
{
    EditorStart start;
    std::vector<std::string> words = userEditor();
    if (words.empty() && withFile) {
        start.program = findProgram("xdg-open");
        if (start.program.empty()) {
            start.failure = "no editor on this host (VISUAL, EDITOR, xdg-open)";
        } else {
            start.arguments = {"xdg-open"};
        }
        return start;
    }
    // Reached without words only when there is no file, since xdg-open has nothing to open then.
    if (words.empty()) {
        const std::string fallback = firstProgram({"sensible-editor", "editor", "nano", "vi"}).first;
        if (fallback.empty()) {
            start.failure = "no text editor on this host";
            return start;
        }
        words.push_back(fallback);
    }
    // Both parts are filled or both are empty, so testing the name is enough.
    const auto [terminal, path] = firstProgram({"x-terminal-emulator", "xterm"});
    if (terminal.empty()) {
        start.failure = "no terminal program on this host (x-terminal-emulator, xterm)";
        return start;
    }
    start.program = path;
    // The terminal takes what follows "-e" as the command to run, so the editor's words must come
    // last: "vim -n" gives xterm, -e, vim, -n.
    start.arguments = {terminal, "-e"};
    start.arguments.insert(start.arguments.end(), words.begin(), words.end());
    return start;
}

namespace {

int editor(const CommandLine& command, const Context& context)
{
    const Start start("Vessmark", context);
    if (command.words.size() > 2) {
        return start.fail("one file to edit at most");
    }
    // Stays empty when no file was named, which also selects the message below and the kind of
    // editor start.
    std::optional<std::string> host;
    if (command.words.size() == 2) {
        host = start.existingFile(command.words[1]);
        if (!host) {
            return ReturnFail;
        }
    }
    if (!hostDisplayOpens()) {
        return start.fail(host ? "no display to edit " + command.words[1] : "no display to edit on");
    }
    EditorStart editing = editorStart(host.has_value());
    if (!editing.failure.empty()) {
        return start.fail(editing.failure);
    }
    if (host) {
        editing.arguments.push_back(*host);
    }
    return start.launch(editing.program, editing.arguments);
}

int cli(const CommandLine& command, const Context& context)
{
    const Start start("cli", context);
    if (command.words.size() != 1) {
        return start.fail("takes no arguments");
    }
    if (!hostDisplayOpens()) {
        return start.fail("no display to open a shell window on");
    }
    const auto [terminal, path] = firstProgram({"x-terminal-emulator", "xterm"});
    if (terminal.empty()) {
        return start.fail("no terminal program on this host (x-terminal-emulator, xterm)");
    }
    // The terminal runs the user's login shell by itself.
    return start.launch(path, {terminal});
}

}  // namespace

const std::vector<StandardProgram>& standardPrograms()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<StandardProgram> programs{
        {"multiview", multiview},
        {"sys:Applications/Vessmark/Vessmark", editor},
        {"cli", cli},
    };
    return programs;
}

}  // namespace standin::shell
