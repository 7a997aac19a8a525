// Command execution of AOS::Dos::Library: running a command line through the
// shell with its output and error streams captured in two PIPE: files.

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <proto/dos.h>
#include <utility/tagitem.h>

#include "AOS/Dos/BackgroundCommand.hpp"
#include "AOS/Dos/CommandEndScope.hpp"
#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Exec/Library.hpp"
#include "AOS/RandomGenerator.hpp"
#include "AOS/StringUtils.hpp"

namespace AOS::Dos {

namespace {

// ParseExecutionOutput looks for this directly behind the command name at the very start of the
// text: for a command "foo" the text must begin with "foo: Unknown command".
const std::string unknownCommandNote = ": Unknown command";
// The blank at the end belongs to the marker, so the characters right behind a match are the
// number itself.
const std::string returnCodeMarker = "failed returncode ";

const char* const executeCommandSignature = "static std::string AOS::Dos::Library::ExecuteCommand(const string&)";
const char* const executeToFilesSignature =
    "static AOS::Dos::ExecutionResult AOS::Dos::Library::ExecuteSystemToFiles(const string&, const string&, "
    "const std::vector<std::__cxx11::basic_string<char> >&)";

}  // namespace

ExecutionResult Library::ExecuteSystem(const std::string& command, const std::string& directory,
                                       const std::vector<std::string>& errorPrefixes,
                                       const std::vector<std::string>& variables, const HostSilenceLimit& silence)
{
    return ExecuteSystemCPP(command, directory, errorPrefixes, variables, silence);
}

ExecutionResult Library::ExecuteSystemCPP(const std::string& command, const std::string& directory,
                                          const std::vector<std::string>& errorPrefixes,
                                          const std::vector<std::string>& variables, const HostSilenceLimit& silence)
{
    // The temporary lives until the end of the full expression, so finish has delivered its result
    // before the BackgroundCommand is destroyed.
    return BackgroundCommand(command, directory, variables, silence).finish(errorPrefixes);
}

// Joins the base, the task address text and the generator's next value with dots. The last part is
// drawn anew on each call, so one task can ask repeatedly with the same base.
std::string Library::UniqueName(const std::string& base)
{
    return base + "." + AOS::Exec::Library::TaskAddressText() + "." + RandomGenerator::instance().next();
}

// Judges a run from its text alone, where JudgeOutput is given the return code by its caller. Text
// that counts as empty clears out.text and leaves the other fields as the caller passed them.
void Library::ParseExecutionOutput(ExecutionOutput& out, const std::string& text, const std::string& commandName,
                                   const std::vector<std::string>& errorPrefixes)
{
    if (StringUtils::isEmpty(text)) {
        out.text.clear();
        return;
    }
    out.text = text;
    out.failed = StringUtils::startsWith(text, commandName + unknownCommandNote);

    // Trimmed on a copy: a line feed at the end must not count towards the number's length below,
    // while out.text keeps the output as it was written.
    std::string trimmed = text;
    StringUtils::trimRight(trimmed);
    const auto marker = trimmed.rfind(returnCodeMarker);
    if (marker != std::string::npos) {
        const std::string number = trimmed.substr(marker + returnCodeMarker.size());
        // The short remainder ties the marker to the end of the text. "failed returncode 20"
        // leaves "20" and is taken; a marker with a longer piece of output after it is passed
        // over.
        if (number.size() <= 5) {
            char* end = nullptr;
            errno = 0;
            const long code = std::strtol(number.c_str(), &end, 10);
            // An end pointer still at the start means that no digits were found. strtol sets errno
            // only on a failure, hence the reset to 0 before the call.
            if (end != number.c_str() && errno != ERANGE) {
                out.returnCode = static_cast<LONG>(code);
                // Codes from 10 up are failures, while 5 is just a warning in AmigaDOS. The flag
                // is only raised here, so an unknown command found above stays failed whatever the
                // number says.
                if (code > 9) {
                    out.failed = true;
                }
            }
        }
    }

    out.hasErrorLine = HasErrorLine(text, errorPrefixes);
}

// The shell's own return code decides; the text is the command's and only
// its lines are looked at for error prefixes. A "failed returncode" that the
// command printed itself counts for nothing (the shell's own note is still in
// the text, where the output log shows it).
void Library::JudgeOutput(ExecutionOutput& out, std::string text, LONG returnCode,
                          const std::vector<std::string>& errorPrefixes)
{
    // The code is judged before the text is looked at, so a command that ends with 20 and prints
    // nothing is still marked as failed.
    out.returnCode = returnCode;
    out.failed = returnCode > 9;
    if (StringUtils::isEmpty(text)) {
        out.text.clear();
        return;
    }
    // Has to come before the move below, which takes the text's contents away.
    out.hasErrorLine = HasErrorLine(text, errorPrefixes);
    out.text = std::move(text);
}

// Compares the prefixes with the start of each line, exactly and with regard to case, and stops at
// the first match. A prefix further inside a line does not count.
bool Library::HasErrorLine(const std::string& text, const std::vector<std::string>& errorPrefixes)
{
    if (errorPrefixes.empty()) {
        return false;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + begin, end - begin);
        for (const auto& prefix : errorPrefixes) {
            // Every line starts with the empty string, so an empty prefix would turn any output
            // into an error.
            if (!prefix.empty() && line.starts_with(prefix)) {
                return true;
            }
        }
        // Steps over the line feed: in "ok\nerror: x" the first line ends at 2 and the next begins
        // at 3. After a last line without a line feed, begin lies beyond the size and the loop
        // ends.
        begin = end + 1;
    }
    return false;
}

void Library::ParseOutput(ExecutionOutput& out, const std::string& text, const std::string& commandName,
                          const std::vector<std::string>& errorPrefixes)
{
    ParseExecutionOutput(out, text, commandName, errorPrefixes);
}

// Neither failed nor returnCode is touched here: what the error stream holds shows only in
// hasErrorLine.
void Library::ParseErrorOutput(ExecutionOutput& out, const std::string& text,
                               const std::vector<std::string>& errorPrefixes)
{
    if (StringUtils::isEmpty(text)) {
        out.text.clear();
        return;
    }
    out.text = text;
    out.hasErrorLine = StringUtils::startsWithAny(text, errorPrefixes);
}

void Library::ParseErrorOutput(ExecutionResult& result, const std::string& text,
                               const std::vector<std::string>& errorPrefixes)
{
    ParseErrorOutput(result.error, text, errorPrefixes);
}

// The older form of the run, with files in T: in place of the pipes. Unlike
// the pipes, a file can be read before its writer is done, so the files are
// read only once the command has ended; a failure is written to the
// standard error stream and also marks the result (a run that did nothing
// must not pass for a clean one).
ExecutionResult Library::ExecuteSystemToFiles(const std::string& command, const std::string& directory,
                                              const std::vector<std::string>& errorPrefixes)
{
    ExecutionResult result;
    // One unique part serves both files, so the two names of a run differ only in "output" and
    // "error".
    const std::string unique = UniqueName("git.output");
    const std::string outputName = "T:git.output." + unique;
    const std::string errorName = "T:git.error." + unique;
    const auto fail = [&](const std::string& reason) {
        std::cerr << reason << "\n";
        BackgroundCommand::markNotRun(result, reason);
    };
    try {
        // Without throwOnError a failed Lock comes back as 0 and is reported below; a failed
        // allocation of the examination block still throws and ends in the handler.
        LockScope lock(directory, false, LockScope::Contents::Unread);
        if (lock.lock == 0) {
            fail("error Lock(" + directory + ")");
            return result;
        }
        {
            FileHandleScope output(outputName, MODE_NEWFILE, false);
            if (output.handle() == 0) {
                fail("error Open(" + outputName + ") for write");
                return result;
            }
            FileHandleScope error(errorName, MODE_NEWFILE, false);
            if (error.handle() == 0) {
                fail("error Open(" + errorName + ") for write");
                DeleteFile(outputName);
                return result;
            }
            CommandEndScope end;
            // After -1 no command has taken over the handles or the lock, so they stay with the
            // scopes here.
            if (BackgroundCommand::start(command, output.handle(), error.handle(), lock.lock, end) == -1) {
                fail("error SystemTags(..)");
            } else {
                // From here on the streams and the lock belong to the started command. Without the
                // three releases the scopes would give them up a second time.
                end.started();
                error.release();
                output.release();
                lock.release();
                // Fetched in a statement of its own because the order in which arguments are
                // evaluated is unspecified: inside the call below, ReadFile could run before the
                // command has ended.
                const LONG code = end.returnCode();
                JudgeOutput(result.output, ReadFile(outputName), code, errorPrefixes);
                ParseErrorOutput(result.error, ReadFile(errorName), errorPrefixes);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << executeToFilesSignature << "(" << command << "), ## std::exception : " << e.what() << "\n";
        BackgroundCommand::markNotRun(result, e.what());
    }
    // Reached after a run, a failed start and an exception alike. If the exception came before a
    // file was created, its DeleteFile merely fails, and that result is ignored.
    DeleteFile(outputName);
    DeleteFile(errorName);
    return result;
}

// Runs the command to its end and returns what it printed. Each failure gives an empty text, which
// a caller cannot tell from a command that printed nothing.
std::string Library::ExecuteCommand(const std::string& command)
{
    std::string text;
    try {
        // Execute goes on to read commands from its input once the string is done. NIL: reports
        // the end of file at once, so the call returns.
        FileHandleScope input("NIL:", MODE_OLDFILE, false);
        if (input.handle() == 0) {
            return text;
        }
        FileHandleScope output("T:" + UniqueName("quillmere.tmp.output"), MODE_NEWFILE, false);
        if (output.handle() == 0) {
            return text;
        }
        if (::Execute(command.c_str(), input.handle(), output.handle()) != DOSFALSE) {
            // Seek returns the position before the move. The command wrote through this same
            // handle, so after 12 bytes of output the result is 12; an empty output (0) and a
            // failed Seek (-1) are both left out by the test below.
            const LONG length = ::Seek(output.handle(), 0, OFFSET_CURRENT);
            if (length > 0) {
                ::Seek(output.handle(), 0, OFFSET_BEGINNING);
                std::string buffer(static_cast<std::size_t>(length), '\0');
                const LONG count = ::Read(output.handle(), buffer.data(), length);
                if (count > 0) {
                    // Read may deliver less than was asked for; the cut removes the NUL bytes left
                    // over from the buffer's initial filling.
                    buffer.resize(static_cast<std::size_t>(count));
                    text = buffer;
                }
            }
        }
    } catch (const std::runtime_error& e) {
        std::cerr << executeCommandSignature << "(" << command << "), runtime exception : " << e.what();
    } catch (...) {
        std::cerr << executeCommandSignature << "(" << command << "), unknown exception";
    }
    return text;
}

}  // namespace AOS::Dos
