/*
 * Mounts and dismounts DOS devices for the shell. mountCommand runs a chain of checks, from the
 * mount file's host path through its text and parsed entry to the handler library, and the first
 * that fails ends the command. What passes goes as one request to dos::mountDevice; assignCommand
 * takes a device away again by its name. Failures go through fail, and success sets IoErr to 0.
 */
#include "dos/shell/MountCommands.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <proto/dos.h>
#include "dos/DosInternal.h"
#include "dos/handler/HandlerDevices.h"
#include "dos/handler/MountFile.h"

namespace standin::shell {
namespace {

// Registers both commands while the program's statics are initialised, so no call from elsewhere
// is needed.
const bool mountRegistered = [] {
    registerBuiltin("mount", mountCommand);
    registerBuiltin("assign", assignCommand);
    return true;
}();

int fail(const Context& context, const std::string& line, LONG error) {
    writeText(context.error, line + "\n");
    // Set after the line is written, so that nothing the write does to IoErr replaces the
    // command's own error.
    dos::setIoErr(error);
    return ReturnFail;
}

// The last name of a DOS path ("skelda/SKELDA" gives "SKELDA").
std::string lastComponent(const std::string& path) {
    // A path that ends in a separator, such as "DEVS:", gives an empty name, which mountCommand
    // refuses.
    const auto cut = path.find_last_of(":/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string hostPathOf(const Context& context, const std::string& name, const std::string& directory) {
    // Without an environment no name resolves; the callers report the empty path as not found.
    return context.environment ? context.environment->hostPath(name, directory) : std::string();
}

}  // namespace

int mountCommand(const CommandLine& command, const Context& context) {
    (void)mountRegistered;
    if (command.words.size() != 2) return fail(context, "mount: usage: mount FILE", ERROR_REQUIRED_ARG_MISSING);
    const std::string& file = command.words[1];
    const std::string device = lastComponent(file);
    if (device.empty() || device.size() > 255)
        return fail(context, "mount: " + file + ": names no device", ERROR_INVALID_COMPONENT_NAME);

    const std::string host = hostPathOf(context, file, context.directory);
    struct stat st {};
    if (host.empty() || ::stat(host.c_str(), &st) != 0)
        return fail(context, "mount: " + file + ": not found", ERROR_OBJECT_NOT_FOUND);
    if (!S_ISREG(st.st_mode)) return fail(context, "mount: " + file + ": not a file", ERROR_OBJECT_WRONG_TYPE);
    std::ifstream in(host, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed. An empty file does not: that sets
    // the fail bit of text alone, and the parser gets an empty string.
    if (!in) return fail(context, "mount: " + file + ": cannot be read", ERROR_READ_PROTECTED);

    dos::MountFile mountFile;
    std::string reason;
    LONG error = 0;
    if (!dos::parseMountFile(text.str(), mountFile, reason, error))
        return fail(context, "mount: " + file + ": " + reason, error);

    const std::string library = hostPathOf(context, mountFile.handler, dos::parentOf(host));
    struct stat libraryStat {};
    if (library.empty() || ::stat(library.c_str(), &libraryStat) != 0)
        return fail(context, "mount: " + file + ": handler " + mountFile.handler + " not found",
                    ERROR_OBJECT_NOT_FOUND);

    dos::MountRequest request;
    request.device = device;
    request.libraryPath = library;
    request.entry = mountFile.entry;
    request.stackSize = mountFile.stackSize;
    request.priority = mountFile.priority;
    request.startup = mountFile.startup;
    std::string message;
    if (const LONG code = dos::mountDevice(request, message); code != 0)
        return fail(context, "mount: " + file + ": " + message, code);
    dos::setIoErr(0);
    return ReturnOk;
}

int assignCommand(const CommandLine& command, const Context& context) {
    const auto& words = command.words;
    // The order matters: the count is checked before the words are indexed, and the name for being
    // empty before back() reads it. The colon must be the last character and the first one found:
    // "AUX:" passes, "AUX" and "A:B:" do not.
    if (words.size() != 3 || !dos::sameTextNoCase(words[2], "dismount") || words[1].empty() ||
        words[1].back() != ':' || words[1].find(':') != words[1].size() - 1)
        return fail(context, "assign: only \"assign NAME: DISMOUNT\" is built in", ERROR_BAD_TEMPLATE);
    const std::string device = words[1].substr(0, words[1].size() - 1);
    if (dos::dismountDevice(device) != 0)
        return fail(context, "assign: " + words[1] + " is not a mounted device", ERROR_OBJECT_NOT_FOUND);
    dos::setIoErr(0);
    return ReturnOk;
}

}  // namespace standin::shell
