/*
 * Answers whether a command line would start a host program, without starting it. The line is
 * parsed, and its first command is judged in a context made of the drawer and an environment that
 * turns names into host paths.
 */
#include <dos/hostcommand.h>

#include <memory>
#include <string>

#include <dos/dos.h>
#include <proto/dos.h>

#include "dos/DosInternal.h"
#include "dos/FileHandle.h"
#include "dos/shell/CommandLine.h"
#include "dos/shell/Shell.h"

namespace {

// Only names a command: no stream is opened.
class NameEnvironment : public standin::shell::Environment {
public:
    std::unique_ptr<standin::shell::Stream> open(const std::string&, standin::shell::OpenMode,
                                                 const std::string&) override
    {
        return nullptr;
    }

    std::string hostPath(const std::string& name, const std::string& directory) override
    {
        std::string full = name;
        if (name.find(':') == std::string::npos && !directory.empty()) {
            // A base that ends in a colon takes the name directly: "Work:" and "tool" give
            // "Work:tool", while "Work:src" gives "Work:src/tool".
            const std::string base = standin::dos::platformName(directory);
            full = base.ends_with(':') ? base + name : base + "/" + name;
        }
        std::string path;
        return standin::dos::resolveHostPath(full, path) ? path : std::string();
    }
};

}  // namespace

LONG IsHostCommand(CONST_STRPTR command, BPTR drawer)
{
    if (command == nullptr) {
        return DOSFALSE;
    }
    const standin::shell::ParsedLines lines = standin::shell::parseCommandLines(command);
    // A line with a syntax error or without a command counts as no host program.
    if (!lines.error.empty() || lines.commands.empty()) {
        return DOSFALSE;
    }
    standin::shell::Context context;
    context.directory =
        drawer != 0 ? standin::dos::lockHostPath(drawer) : standin::dos::currentDirectoryHostPath();
    context.environment = std::make_shared<NameEnvironment>();
    return standin::shell::startsHostProgram(lines.commands.front(), context) ? DOSTRUE : DOSFALSE;
}
