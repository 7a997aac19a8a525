#pragma once

#include <string>
#include <vector>

#include <exec/types.h>

#include "AOS/Dos/ExecutionResult.hpp"
#include "AOS/Dos/HostSilenceLimit.hpp"

struct Process;
struct DosList;
struct CommandLineInterface;

namespace AOS::Dos {

// dos.library helpers for the rest of the program. None of them throws on an
// ordinary failure: each reports it in its result (empty text, false, null,
// empty list).
class Library {
public:
    Library() = delete;

    // --- files and drawers ---------------------------------------------

    // The whole file with its line breaks; empty when it cannot be opened.
    static std::string ReadFile(const std::string& path);
    // Replaces the file with the text; false when it cannot be opened,
    // written or closed.
    static bool WriteFile(const std::string& path, const std::string& text);
    // The lock on the new drawer (the caller owns it), 0 on failure.
    static BPTR CreateDir(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // Deletes path (relative to the drawer, as git gives it) without
    // following a link in any drawer part, at any moment (DeleteInDrawer).
    static bool DeleteInDrawer(const std::string& drawer, const std::string& path);
    // A soft link named name that leads to the destination (a platform
    // path); false when it cannot be made.
    static bool MakeSoftLink(const std::string& name, const std::string& destination);
    // The platform's text for the reason of the calling process's last
    // failure (IoErr), such as "object not found".
    static std::string LastFailureText();
    // Never replaces an existing target.
    static bool Rename(const std::string& from, const std::string& to);
    // Only a test for existence: the entry must not be used afterwards.
    static DosList* FindDosEntry(const std::string& name, ULONG flags);
    static bool AssignAdd(const std::string& name, const std::string& target);
    static std::string GetCurrentDirName();
    static std::string NameFromLock(BPTR lock);
    // Names of the drawer's entries matching the pattern (case ignored; an
    // empty pattern matches all): plain files when files is true, drawers
    // and links otherwise. In the order the file system lists them.
    static std::vector<std::string> ScanDirectory(const std::string& directory,
                                                  const std::string& pattern, bool files);

    // --- processes ------------------------------------------------------

    // The own task when it is a process, else nullptr.
    static Process* ThisProcess();
    // The task of that name when it is a process, else nullptr.
    static Process* FindProcess(const std::string& name);
    // The own process's CLI record, or nullptr.
    static CommandLineInterface* Cli();

    // --- command execution ----------------------------------------------

    // Runs the line through the shell in the drawer, its output and error
    // streams captured in two pipes. The output half's failed and returnCode
    // come from the return code the shell reports for the command (10 and
    // above fails), never from the text; hasErrorLine of the output half:
    // some line begins with a prefix, of the error half: its text does.
    // Each "NAME=value" of variables is set in the environment of the host
    // programs the line starts, over what they inherit; silence limits how
    // long they may wait on a silent network peer.
    static ExecutionResult ExecuteSystemCPP(const std::string& command, const std::string& directory,
                                            const std::vector<std::string>& errorPrefixes,
                                            const std::vector<std::string>& variables = {},
                                            const HostSilenceLimit& silence = {});
    static ExecutionResult ExecuteSystem(const std::string& command, const std::string& directory,
                                         const std::vector<std::string>& errorPrefixes,
                                         const std::vector<std::string>& variables = {},
                                         const HostSilenceLimit& silence = {});
    // The same run with the two streams captured in two files in T: (read
    // back once the command has ended, then deleted); its own failures are
    // written only to the standard error stream.
    static ExecutionResult ExecuteSystemToFiles(const std::string& command, const std::string& directory,
                                                const std::vector<std::string>& errorPrefixes);
    static std::string UniqueName(const std::string& base);
    // Judges a captured output by its text alone: an unknown-command note at
    // its start, a trailing "failed returncode N" note, error-prefixed lines.
    static void ParseExecutionOutput(ExecutionOutput& out, const std::string& text,
                                     const std::string& commandName,
                                     const std::vector<std::string>& errorPrefixes);
    // The same as ParseExecutionOutput.
    static void ParseOutput(ExecutionOutput& out, const std::string& text, const std::string& commandName,
                            const std::vector<std::string>& errorPrefixes);
    // Judges a captured output by the shell's return code of the command;
    // the text only for error-prefixed lines. The text is taken over (a
    // big output is not copied).
    static void JudgeOutput(ExecutionOutput& out, std::string text, LONG returnCode,
                            const std::vector<std::string>& errorPrefixes);
    // Whether some line of the text (lines end at a line feed) begins with
    // one of the prefixes.
    static bool HasErrorLine(const std::string& text, const std::vector<std::string>& errorPrefixes);
    static void ParseErrorOutput(ExecutionOutput& out, const std::string& text,
                                 const std::vector<std::string>& errorPrefixes);
    // ParseErrorOutput applied to the result's error half.
    static void ParseErrorOutput(ExecutionResult& result, const std::string& text,
                                 const std::vector<std::string>& errorPrefixes);
    static std::string ExecuteCommand(const std::string& command);
};

}  // namespace AOS::Dos
