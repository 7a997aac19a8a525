#include <dos/hosteditor.h>

#include "dos/shell/HostDisplay.h"
#include "dos/shell/StandardPrograms.h"

namespace {

// One word for /bin/sh: in single quotes, each quote in it closed, escaped
// and reopened.
std::string shellWord(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::string HostEditorCommand(std::string& why)
{
    why.clear();
    if (!standin::shell::hostDisplayOpens()) {
        why = "Vessmark: no display to edit on";
        return {};
    }
    const standin::shell::EditorStart start = standin::shell::editorStart(true);
    if (!start.failure.empty()) {
        why = "Vessmark: " + start.failure;
        return {};
    }
    // The host program adds the file as "$@": a function takes it as $1 and
    // starts the editor in the background, its streams away from the host
    // program's.
    std::string command = "edit() { " + shellWord(start.program);
    for (std::size_t i = 1; i < start.arguments.size(); ++i) {
        command += " " + shellWord(start.arguments[i]);
    }
    return command + " \"$1\" </dev/null >/dev/null 2>&1 & }; edit";
}
