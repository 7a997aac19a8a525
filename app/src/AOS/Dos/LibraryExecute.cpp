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

#include "AOS/Dos/CommandEndScope.hpp"
#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Exec/Library.hpp"
#include "AOS/RandomGenerator.hpp"
#include "AOS/StringUtils.hpp"

namespace AOS::Dos {

namespace {

const std::string unknownCommandNote = ": Unknown command";
const std::string returnCodeMarker = "failed returncode ";

const char* const executeSignature =
    "static AOS::Dos::ExecutionResult AOS::Dos::Library::ExecuteSystemCPP(const string&, const string&, "
    "const std::vector<std::__cxx11::basic_string<char> >&)";
const char* const executeCommandSignature = "static std::string AOS::Dos::Library::ExecuteCommand(const string&)";
const char* const executeToFilesSignature =
    "static AOS::Dos::ExecutionResult AOS::Dos::Library::ExecuteSystemToFiles(const string&, const string&, "
    "const std::vector<std::__cxx11::basic_string<char> >&)";

constexpr IPTR commandStackSize = 65536;

std::string commandNameOf(const std::string& command)
{
    const auto blank = command.find(' ');
    return blank == std::string::npos ? command : command.substr(0, blank);
}

// A run that did nothing must never pass for a clean one: the reason goes
// into the output half, which is marked failed (the git runner shows such a
// text as a fatal line).
void markNotRun(ExecutionResult& result, const std::string& reason)
{
    result.output.failed = true;
    if (!result.output.text.empty() && result.output.text.back() != '\n') {
        result.output.text += '\n';
    }
    result.output.text += reason;
}

// Starts the command on its own process with the two streams and the
// drawer, which it owns from then on; end learns its return code. The
// variables ("NAME=value") go into the environment of its host programs.
LONG startInBackground(const std::string& command, BPTR output, BPTR error, BPTR directory,
                       const CommandEndScope& end, const std::vector<std::string>& variables = {})
{
    std::vector<const char*> variableTexts;
    variableTexts.reserve(variables.size() + 1);
    for (const auto& variable : variables) {
        variableTexts.push_back(variable.c_str());
    }
    variableTexts.push_back(nullptr);
    const TagItem tags[] = {
        {SYS_Input, 0},
        {SYS_Output, output},
        {NP_Error, error},
        {SYS_Asynch, 1},
        {NP_CurrentDir, directory},
        {NP_StackSize, commandStackSize},
        {SYS_HostVariables, reinterpret_cast<IPTR>(variableTexts.data())},
        end.exitFunctionTag(),
        end.exitDataTag(),
        {TAG_DONE, 0},
    };
    return ::SystemTagList(command.c_str(), tags);
}

}  // namespace

ExecutionResult Library::ExecuteSystem(const std::string& command, const std::string& directory,
                                       const std::vector<std::string>& errorPrefixes,
                                       const std::vector<std::string>& variables)
{
    return ExecuteSystemCPP(command, directory, errorPrefixes, variables);
}

ExecutionResult Library::ExecuteSystemCPP(const std::string& command, const std::string& directory,
                                          const std::vector<std::string>& errorPrefixes,
                                          const std::vector<std::string>& variables)
{
    const std::string commandName = commandNameOf(command);
    ExecutionResult result;
    try {
        LockScope lock(directory, true);
        const std::string outputName = "PIPE:" + UniqueName("git.output");
        const std::string errorName = "PIPE:" + UniqueName("git.output.error");
        FileHandleScope output(outputName, MODE_NEWFILE, true);
        FileHandleScope error(errorName, MODE_NEWFILE, true);

        CommandEndScope end;
        if (startInBackground(command, output.handle(), error.handle(), lock.lock, end, variables) != -1) {
            end.started();
            // The command owns its streams and its directory now and lets
            // them go when it ends; the pipes keep what it wrote, so reading
            // one after the other can never hold it up.
            error.release();
            output.release();
            lock.release();
            std::string outputText = ReadFile(outputName);
            const std::string errorText = ReadFile(errorName);
            JudgeOutput(result.output, std::move(outputText), end.returnCode(), errorPrefixes);
            ParseErrorOutput(result.error, errorText, errorPrefixes);
        } else {
            error.close();
            output.close();
            ParseExecutionOutput(result.output, ReadFile(outputName), commandName, {});
            ParseErrorOutput(result.error, ReadFile(errorName), {});
            markNotRun(result, "SystemTagList(" + command + ") failed! The command could not be started.");
        }
    } catch (const std::runtime_error& e) {
        std::cerr << executeSignature << "(" << command << "), ## std::runtime_error : " << e.what() << "\n";
        markNotRun(result, e.what());
    } catch (const std::exception& e) {
        std::cerr << executeSignature << "(" << command << "), ## std::exception : " << e.what() << "\n";
        markNotRun(result, e.what());
    } catch (...) {
        std::cerr << executeSignature << "(" << command << "), ## unknown exception\n";
        markNotRun(result, command + " ... unknown exception");
    }
    return result;
}

std::string Library::UniqueName(const std::string& base)
{
    return base + "." + AOS::Exec::Library::TaskAddressText() + "." + RandomGenerator::instance().next();
}

void Library::ParseExecutionOutput(ExecutionOutput& out, const std::string& text, const std::string& commandName,
                                   const std::vector<std::string>& errorPrefixes)
{
    if (StringUtils::isEmpty(text)) {
        out.text.clear();
        return;
    }
    out.text = text;
    out.failed = StringUtils::startsWith(text, commandName + unknownCommandNote);

    std::string trimmed = text;
    StringUtils::trimRight(trimmed);
    const auto marker = trimmed.rfind(returnCodeMarker);
    if (marker != std::string::npos) {
        const std::string number = trimmed.substr(marker + returnCodeMarker.size());
        if (number.size() <= 5) {
            char* end = nullptr;
            errno = 0;
            const long code = std::strtol(number.c_str(), &end, 10);
            if (end != number.c_str() && errno != ERANGE) {
                out.returnCode = static_cast<LONG>(code);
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
    out.returnCode = returnCode;
    out.failed = returnCode > 9;
    if (StringUtils::isEmpty(text)) {
        out.text.clear();
        return;
    }
    out.hasErrorLine = HasErrorLine(text, errorPrefixes);
    out.text = std::move(text);
}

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
            if (!prefix.empty() && line.starts_with(prefix)) {
                return true;
            }
        }
        begin = end + 1;
    }
    return false;
}

void Library::ParseOutput(ExecutionOutput& out, const std::string& text, const std::string& commandName,
                          const std::vector<std::string>& errorPrefixes)
{
    ParseExecutionOutput(out, text, commandName, errorPrefixes);
}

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
    const std::string unique = UniqueName("git.output");
    const std::string outputName = "T:git.output." + unique;
    const std::string errorName = "T:git.error." + unique;
    const auto fail = [&](const std::string& reason) {
        std::cerr << reason << "\n";
        markNotRun(result, reason);
    };
    try {
        LockScope lock(directory, false);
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
            if (startInBackground(command, output.handle(), error.handle(), lock.lock, end) == -1) {
                fail("error SystemTags(..)");
            } else {
                end.started();
                error.release();
                output.release();
                lock.release();
                const LONG code = end.returnCode();
                JudgeOutput(result.output, ReadFile(outputName), code, errorPrefixes);
                ParseErrorOutput(result.error, ReadFile(errorName), errorPrefixes);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << executeToFilesSignature << "(" << command << "), ## std::exception : " << e.what() << "\n";
        markNotRun(result, e.what());
    }
    DeleteFile(outputName);
    DeleteFile(errorName);
    return result;
}

std::string Library::ExecuteCommand(const std::string& command)
{
    std::string text;
    try {
        FileHandleScope input("NIL:", MODE_OLDFILE, false);
        if (input.handle() == 0) {
            return text;
        }
        FileHandleScope output("T:" + UniqueName("quillmere.tmp.output"), MODE_NEWFILE, false);
        if (output.handle() == 0) {
            return text;
        }
        if (::Execute(command.c_str(), input.handle(), output.handle()) != DOSFALSE) {
            const LONG length = ::Seek(output.handle(), 0, OFFSET_CURRENT);
            if (length > 0) {
                ::Seek(output.handle(), 0, OFFSET_BEGINNING);
                std::string buffer(static_cast<std::size_t>(length), '\0');
                const LONG count = ::Read(output.handle(), buffer.data(), length);
                if (count > 0) {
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
