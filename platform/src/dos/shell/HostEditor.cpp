#include <dos/hosteditor.h>

#include <cstring>
#include <string>

#include <dos/dos.h>
#include <proto/dos.h>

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

namespace {

// The command, or the editor program's error line in why.
std::string editorCommand(std::string& why)
{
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

}  // namespace

LONG HostEditorCommand(STRPTR buffer, LONG length)
{
    std::string why;
    const std::string command = editorCommand(why);
    const std::string& text = command.empty() ? why : command;
    if (buffer == nullptr || length <= 0 || text.size() >= static_cast<std::size_t>(length)) {
        SetIoErr(ERROR_LINE_TOO_LONG);
        return DOSFALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    SetIoErr(command.empty() ? ERROR_OBJECT_NOT_FOUND : 0);
    return command.empty() ? DOSFALSE : DOSTRUE;
}
