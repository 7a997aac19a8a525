#include "AOS/Dos/BackgroundCommand.hpp"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <dos/readtoend.h>
#include <proto/dos.h>
#include <utility/tagitem.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace AOS::Dos {

namespace {

// Failures are reported under the name of the run the program has always
// named in them.
const char* const backgroundRunSignature =
    "static AOS::Dos::ExecutionResult AOS::Dos::Library::ExecuteSystemCPP(const string&, const string&, "
    "const std::vector<std::__cxx11::basic_string<char> >&)";

constexpr IPTR commandStackSize = 65536;

std::string commandNameOf(const std::string& command)
{
    const auto blank = command.find(' ');
    return blank == std::string::npos ? command : command.substr(0, blank);
}

// Runs step; an exception it throws is reported and marks the result.
template <typename Step>
void reportingFailures(const std::string& command, ExecutionResult& result, Step step)
{
    try {
        step();
    } catch (const std::runtime_error& e) {
        std::cerr << backgroundRunSignature << "(" << command << "), ## std::runtime_error : " << e.what() << "\n";
        BackgroundCommand::markNotRun(result, e.what());
    } catch (const std::exception& e) {
        std::cerr << backgroundRunSignature << "(" << command << "), ## std::exception : " << e.what() << "\n";
        BackgroundCommand::markNotRun(result, e.what());
    } catch (...) {
        std::cerr << backgroundRunSignature << "(" << command << "), ## unknown exception\n";
        BackgroundCommand::markNotRun(result, command + " ... unknown exception");
    }
}

// The first room of a text read piece by piece: most outputs fit, and a
// longer one grows by doubling (a sink sees each move).
constexpr std::size_t FirstRoom = std::size_t{256} << 10;

// The pipe's text, read as it comes straight into the text the sink is
// given after every read. A read that fails keeps what came before, as
// Library::ReadFile does.
std::string readFeeding(const std::string& path, OutputSink& sink)
{
    std::string text;
    const FileHandleScope file(path, MODE_OLDFILE, false);
    if (file.handle() == 0) {
        return text;
    }
    text.reserve(FirstRoom);
    while (::ReadArrived(file.handle(), text) > 0) {
        sink.arrived(text);
    }
    return text;
}

}  // namespace

BackgroundCommand::BackgroundCommand(const std::string& command, const std::string& directory,
                                     const std::vector<std::string>& variables, const HostSilenceLimit& silence)
    : command(command)
{
    startInDrawer(directory, variables, silence);
}

BackgroundCommand::BackgroundCommand(const std::string& command, BPTR directory,
                                     const std::vector<std::string>& variables, const HostSilenceLimit& silence)
    : command(command)
{
    startInDrawer(directory, variables, silence);
}

template <typename Drawer>
void BackgroundCommand::startInDrawer(const Drawer& directory, const std::vector<std::string>& variables,
                                      const HostSilenceLimit& silence)
{
    ExecutionResult failure;
    reportingFailures(command, failure, [&] {
        // The command only runs in the drawer: its entries are not read.
        LockScope lock(directory, true, LockScope::Contents::Unread);
        startIn(lock, variables, silence);
    });
    if (!running && !notStarted) {
        notStarted = std::move(failure);
    }
}

void BackgroundCommand::startIn(LockScope& lock, const std::vector<std::string>& variables,
                                const HostSilenceLimit& silence)
{
    ExecutionResult failure;
    {
        outputName = "PIPE:" + Library::UniqueName("git.output");
        errorName = "PIPE:" + Library::UniqueName("git.output.error");
        FileHandleScope output(outputName, MODE_NEWFILE, true);
        FileHandleScope error(errorName, MODE_NEWFILE, true);
        if (start(command, output.handle(), error.handle(), lock.lock, end, variables, silence) != -1) {
            end.started();
            // The command owns its streams and its directory now and lets
            // them go when it ends.
            error.release();
            output.release();
            lock.release();
            running = true;
            return;
        }
        error.close();
        output.close();
        Library::ParseExecutionOutput(failure.output, Library::ReadFile(outputName), commandNameOf(command), {});
        Library::ParseErrorOutput(failure.error, Library::ReadFile(errorName), {});
        markNotRun(failure, "SystemTagList(" + command + ") failed! The command could not be started.");
    }
    notStarted = std::move(failure);
}

BackgroundCommand::~BackgroundCommand()
{
    // Its pipes are read to their end, so that nothing it wrote stays behind.
    if (running) {
        finish({});
    }
}

ExecutionResult BackgroundCommand::finish(const std::vector<std::string>& errorPrefixes, OutputSink* sink)
{
    ExecutionResult result;
    if (notStarted) {
        result = std::move(*notStarted);
        notStarted.reset();
        return result;
    }
    if (!running) {
        // Its result went to the first call: none that could pass for clean.
        markNotRun(result, "The result of " + commandNameOf(command) + " was taken before.");
        return result;
    }
    running = false;
    reportingFailures(command, result, [&] {
        // The pipes keep what the command wrote, so reading one after the
        // other can never hold it up.
        std::string outputText = sink != nullptr ? readFeeding(outputName, *sink) : Library::ReadFile(outputName);
        const std::string errorText = Library::ReadFile(errorName);
        Library::JudgeOutput(result.output, std::move(outputText), end.returnCode(), errorPrefixes);
        Library::ParseErrorOutput(result.error, errorText, errorPrefixes);
        result.endedBySilence = end.endedBySilence();
    });
    return result;
}

LONG BackgroundCommand::start(const std::string& command, BPTR output, BPTR error, BPTR directory,
                              CommandEndScope& end, const std::vector<std::string>& variables,
                              const HostSilenceLimit& silence)
{
    std::vector<const char*> variableTexts;
    variableTexts.reserve(variables.size() + 1);
    for (const auto& variable : variables) {
        variableTexts.push_back(variable.c_str());
    }
    variableTexts.push_back(nullptr);
    std::vector<const char*> silencePrograms;
    silencePrograms.reserve(silence.programs.size() + 1);
    for (const auto& program : silence.programs) {
        silencePrograms.push_back(program.c_str());
    }
    silencePrograms.push_back(nullptr);
    const TagItem tags[] = {
        {SYS_Input, 0},
        {SYS_Output, output},
        {NP_Error, error},
        {SYS_Asynch, 1},
        {NP_CurrentDir, directory},
        {NP_StackSize, commandStackSize},
        {SYS_HostVariables, reinterpret_cast<IPTR>(variableTexts.data())},
        {SYS_HostQuietSeconds, static_cast<IPTR>(silence.seconds)},
        {SYS_HostQuietPrograms, reinterpret_cast<IPTR>(silencePrograms.data())},
        end.silenceEndedTag(),
        end.exitFunctionTag(),
        end.exitDataTag(),
        {TAG_DONE, 0},
    };
    return ::SystemTagList(command.c_str(), tags);
}

void BackgroundCommand::markNotRun(ExecutionResult& result, const std::string& reason)
{
    result.output.failed = true;
    if (!result.output.text.empty() && result.output.text.back() != '\n') {
        result.output.text += '\n';
    }
    result.output.text += reason;
}

}  // namespace AOS::Dos
