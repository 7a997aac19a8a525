// SystemTagList, Execute and system() over the command shell (Shell.h), with
// DOS file handles as the commands' streams and PIPE: among the devices.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <proto/dos.h>
#include <utility/tagitem.h>

#include "dos/FileHandle.h"
#include "dos/pipe/PipeDevice.h"
#include "dos/shell/CommandWorkers.h"
#include "dos/shell/Shell.h"

// Last: it maps system() to the shell.
#include <dos/shellcmd.h>

namespace standin::shell {

namespace {

// A DOS file handle as a command's stream; closes it when told to own it.
class HandleStream : public Stream {
public:
    HandleStream(BPTR handle, bool owned) : handle_(handle), owned_(owned) {}
    ~HandleStream() override
    {
        if (owned_ && handle_ != 0) {
            Close(handle_);
        }
    }
    HandleStream(const HandleStream&) = delete;
    HandleStream& operator=(const HandleStream&) = delete;

    int hostDescriptor() override { return dos::hostFd(handle_); }

    // The handle stays open: its owner is someone else again.
    void disown() { owned_ = false; }

    bool write(const char* data, std::size_t length) override
    {
        while (length > 0) {
            const LONG chunk = static_cast<LONG>(length > 0x10000000 ? 0x10000000 : length);
            const LONG written = Write(handle_, data, chunk);
            if (written <= 0) {
                return false;
            }
            data += written;
            length -= static_cast<std::size_t>(written);
        }
        return true;
    }

private:
    BPTR handle_;
    bool owned_;
};

// DOS names of redirections and commands, relative to the command's
// directory.
class DosEnvironment : public Environment {
public:
    std::unique_ptr<Stream> open(const std::string& name, OpenMode mode, const std::string& directory) override
    {
        const std::string full = absoluteName(name, directory);
        BPTR handle = 0;
        switch (mode) {
        case OpenMode::Read:
            handle = Open(full.c_str(), MODE_OLDFILE);
            break;
        case OpenMode::Write:
            handle = Open(full.c_str(), MODE_NEWFILE);
            break;
        case OpenMode::Append:
            handle = Open(full.c_str(), MODE_READWRITE);
            if (handle != 0) {
                Seek(handle, 0, OFFSET_END);
            }
            break;
        }
        if (handle == 0) {
            return nullptr;
        }
        return std::make_unique<HandleStream>(handle, true);
    }

    std::string hostPath(const std::string& name, const std::string& directory) override
    {
        std::string path;
        return dos::resolveHostPath(absoluteName(name, directory), path) ? path : std::string();
    }

private:
    static std::string absoluteName(const std::string& name, const std::string& directory)
    {
        if (name.find(':') != std::string::npos || directory.empty()) {
            return name;
        }
        const std::string base = dos::platformName(directory);
        return base.ends_with(':') ? base + name : base + "/" + name;
    }
};

std::string currentHostDirectory()
{
    const BPTR current = CurrentDir(0);
    CurrentDir(current);
    return current != 0 ? dos::lockHostPath(current) : std::string();
}

struct Request {
    BPTR input = 0;
    BPTR output = 0;
    BPTR error = 0;
    BPTR directory = 0;
    bool asynchronous = false;
    SystemExitFunc exitFunction = nullptr;
    IPTR exitData = 0;
    std::vector<std::string> variables;
    QuietLimit quiet;
};

Request readTags(const TagItem* tags)
{
    Request request;
    const TagItem* item = tags;
    while (item != nullptr) {
        switch (item->ti_Tag) {
        case TAG_DONE:
            item = nullptr;
            continue;
        case TAG_MORE:
            item = reinterpret_cast<const TagItem*>(item->ti_Data);
            continue;
        case TAG_SKIP:
            item += item->ti_Data + 1;
            continue;
        case SYS_Input:
            request.input = item->ti_Data;
            break;
        case SYS_Output:
            request.output = item->ti_Data;
            break;
        case NP_Error:
            request.error = item->ti_Data;
            break;
        case SYS_Asynch:
            request.asynchronous = item->ti_Data != 0;
            break;
        case NP_CurrentDir:
            request.directory = item->ti_Data;
            break;
        case NP_ExitCode:
            request.exitFunction = reinterpret_cast<SystemExitFunc>(item->ti_Data);
            break;
        case NP_ExitData:
            request.exitData = item->ti_Data;
            break;
        case SYS_HostVariables:
            for (auto* const* variable = reinterpret_cast<const char* const*>(item->ti_Data);
                 variable != nullptr && *variable != nullptr; ++variable) {
                request.variables.emplace_back(*variable);
            }
            break;
        case SYS_HostQuietSeconds:
            request.quiet.seconds = static_cast<int>(static_cast<LONG>(item->ti_Data));
            break;
        case SYS_HostQuietPrograms:
            for (auto* const* name = reinterpret_cast<const char* const*>(item->ti_Data);
                 name != nullptr && *name != nullptr; ++name) {
                request.quiet.programs.emplace_back(*name);
            }
            break;
        case SYS_HostQuietEnded:
            request.quiet.ended = reinterpret_cast<LONG*>(item->ti_Data);
            break;
        default:
            break;
        }
        ++item;
    }
    return request;
}

// The streams of one run: the handles given, the caller's own where a
// synchronous run was given none. An asynchronous run owns (and at its end
// closes) every handle it was given.
struct Streams {
    std::unique_ptr<HandleStream> input;
    std::unique_ptr<HandleStream> output;
    std::unique_ptr<HandleStream> error;

    Streams(const Request& request, bool owned)
    {
        if (request.input != 0) {
            input = std::make_unique<HandleStream>(request.input, owned);
        }
        const BPTR out = request.output != 0 || owned ? request.output : Output();
        if (out != 0) {
            output = std::make_unique<HandleStream>(out, owned);
        }
        // Without an error stream of its own, a command writes its errors
        // where its output goes, as on a console.
        const BPTR err = request.error != 0 ? request.error : out;
        if (err != 0) {
            error = std::make_unique<HandleStream>(err, owned && err != out);
        }
    }

    // Gives the handles back to the caller (a run that did not start).
    void release()
    {
        for (const std::unique_ptr<HandleStream>* stream : {&input, &output, &error}) {
            if (*stream) {
                (*stream)->disown();
            }
        }
    }

    Context context(std::string directory, const Request& request) const
    {
        Context result;
        result.variables = request.variables;
        result.quiet = request.quiet;
        result.directory = std::move(directory);
        result.directoryDescriptor = standin::dos::lockDescriptor(request.directory);
        result.input = input.get();
        result.output = output.get();
        result.error = error.get();
        result.environment = std::make_shared<DosEnvironment>();
        return result;
    }
};

}  // namespace

}  // namespace standin::shell

using namespace standin::shell;

LONG SystemTagList(CONST_STRPTR command, const struct TagItem* tags)
{
    standin::pipe::ensurePipeDevice();
    if (command == nullptr) {
        standin::dos::setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return -1;
    }
    const Request request = readTags(tags);
    const std::string line = command;
    const std::string directory =
        request.directory != 0 ? standin::dos::lockHostPath(request.directory) : currentHostDirectory();

    if (!request.asynchronous) {
        const Streams streams(request, false);
        return runText(line, streams.context(directory, request));
    }
    // A line that is one host program starts here, on the caller's thread:
    // its start does not wait for a thread to be free and scheduled, and
    // the thread only pumps its streams and waits for its end. Any other
    // line runs whole on the thread.
    struct Run {
        Streams streams;
        Context context;
        StartedCommand command;
        Run(const Request& request, const std::string& directory)
            : streams(request, true), context(streams.context(directory, request))
        {
        }
    };
    std::shared_ptr<Run> run;
    try {
        run = std::make_shared<Run>(request, directory);
        run->command = startSimpleCommand(line, run->context);
        runInBackground([request, line, run]() mutable -> std::function<void()> {
            int code = ReturnOk;
            {
                code = run->command.taken ? finishSimpleCommand(run->command, run->context)
                                          : runText(line, run->context);
                // Its directory goes first, so that the exit function comes
                // right after the reader sees the end of the output.
                if (request.directory != 0) {
                    UnLock(request.directory);
                }
                run.reset();
            }
            // The command has ended: its streams are closed (the reader sees
            // end of file) and its directory is unlocked. The exit function
            // comes once the thread is free, for the caller's next command.
            if (request.exitFunction == nullptr) {
                return {};
            }
            return [function = request.exitFunction, data = request.exitData, code] { function(code, data); };
        });
    } catch (const std::exception&) {
        // No thread to wait for it: a program already started ends (the
        // deleter of its start), and the caller keeps its streams.
        if (run) {
            run->command.started.reset();
            run->streams.release();
        }
        standin::dos::setIoErr(ERROR_NO_FREE_STORE);
        return -1;
    }
    return 0;
}

LONG Execute(CONST_STRPTR command, BPTR input, BPTR output)
{
    standin::pipe::ensurePipeDevice();
    if (command == nullptr) {
        standin::dos::setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    Request request;
    request.input = input;
    request.output = output;
    const Streams streams(request, false);
    runText(command, streams.context(currentHostDirectory(), request));
    return DOSTRUE;
}

extern "C" int StandinSystem(const char* command)
{
    if (command == nullptr) {
        return 1;
    }
    return SystemTagList(command, nullptr);
}
