// The completion worker: a short-lived process that scans the drawer the word
// names (and the volumes, or the command path) and fills the console's
// candidate set. It writes only the candidate fields of the console and the
// result cell; the requester waits until it signals.

#include <cstdio>
#include <cstring>

#include <dos/dosextens.h>
#include <dos/exall.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/utility.h>

#include "AOS/Dos/TypedNamesScope.hpp"
#include "Completion.hpp"
#include "ConsoleNames.hpp"
#include "PathConversion.hpp"
#include "ShellUtil.hpp"
#include "ShellWord.hpp"

namespace {

constexpr LONG kExAllBufferSize = 4096;

struct Request {
    struct ConsoleUnit* console;
    ULONG flags;
    BOOL quoted;
    ULONG wordLength;         // typed bytes of the word
    ULONG wordCharacters = 0;  // characters of the word as the shell reads it
    ULONG partCharacters = 0;  // of its last component
    LONG count = 0;
};

bool has(const Request& r, ULONG flag) { return (r.flags & flag) != 0; }

// Characters the pattern parser gives a meaning; a typed one must match
// itself.
bool isPatternCharacter(char c) { return c != '\0' && std::strchr("?#*()|~[]%'", c) != nullptr; }

// Copies text into out with every pattern character escaped and "#?"
// appended. out holds at least 2 * strlen(text) + 3 bytes.
void escapedPattern(CONST_STRPTR text, char* out) {
    for (; *text; ++text) {
        if (isPatternCharacter(*text)) *out++ = '\'';
        *out++ = *text;
    }
    std::memcpy(out, "#?", 3);
}

// A name the Unix shell would read specially stands between double quotes,
// so that the shell receives exactly the name.
BOOL needsQuotes(const Request& r, CONST_STRPTR text) {
    if (r.quoted) return has(r, COMPLETE_QUOTE_MODE) ? TRUE : FALSE;
    return NeedsShellQuotes(text) ? TRUE : FALSE;
}

// Copies length bytes of name to out, a backslash before each character
// that double quotes do not protect when the text will stand inside quotes.
// out holds 2 * length + 1 bytes.
ULONG copyName(CONST_STRPTR name, ULONG length, bool inQuotes, char* out) {
    ULONG written = 0;
    for (ULONG i = 0; i < length; ++i) {
        if (inQuotes && EscapedInShellQuotes(static_cast<UBYTE>(name[i]))) out[written++] = '\\';
        out[written++] = name[i];
    }
    out[written] = '\0';
    return written;
}

// Adds one candidate unless one of equal kind and text is present (two names
// that differ only in case give one); counts what was added. Without a pool
// or memory the candidate is dropped.
void addCandidate(Request& r, CONST_STRPTR name, ULONG nameLength, const char* suffix, LONG kind,
                  ULONG typedLength, BOOL quotes) {
    char text[2 * COMPLETION_NAME_MAX + 8];
    const ULONG suffixLength = static_cast<ULONG>(std::strlen(suffix));
    const ULONG copied = copyName(name, nameLength, quotes || r.quoted, text);
    std::memcpy(text + copied, suffix, suffixLength + 1);
    Completion_MaskEscapes(text);
    if (!r.console->candidatePool || Completion_Contains(r.console, kind, text)) return;
    const ULONG length = copied + suffixLength;
    const ULONG size = static_cast<ULONG>(sizeof(CompletionCandidate)) + length + 1;
    auto* candidate = static_cast<CompletionCandidate*>(AllocPooled(r.console->candidatePool, size));
    if (!candidate) return;
    candidate->text = reinterpret_cast<char*>(candidate + 1);
    std::memcpy(candidate->text, text, length + 1);
    candidate->kind = kind;
    candidate->typedLength = typedLength;
    candidate->wordLength = r.wordLength;
    candidate->needsQuotes = quotes;
    Completion_Insert(r.console, candidate);
    ++r.count;
}

// The type a soft link stands for: 1 a drawer, -1 a file, 0 when the target
// exists but cannot be examined; -2 when it cannot be locked.
LONG linkTarget(BPTR drawer, CONST_STRPTR name) {
    BPTR previous = CurrentDir(drawer);
    BPTR target = Lock(name, SHARED_LOCK);
    CurrentDir(previous);
    if (!target) return -2;
    LONG kind = 0;
    if (auto* fib = static_cast<FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr))) {
        if (Examine(target, fib)) kind = fib->fib_DirEntryType > 0 ? 1 : -1;
        FreeDosObject(DOS_FIB, fib);
    }
    UnLock(target);
    return kind;
}

void addEntry(Request& r, BPTR drawer, const ExAllData* entry, ULONG typedLength) {
    CONST_STRPTR hostName = reinterpret_cast<CONST_STRPTR>(entry->ed_Name);
    char name[COMPLETION_NAME_MAX + 1];
    ULONG nameLength = static_cast<ULONG>(std::strlen(hostName));
    if (nameLength > COMPLETION_NAME_MAX) nameLength = COMPLETION_NAME_MAX;
    nameLength = Completion_ConsoleName(hostName, nameLength, name);
    const char* fileSuffix = has(r, COMPLETE_QUOTE_MODE) ? "" : " ";
    // ST_SOFTLINK is positive here: test for the link before the sign.
    LONG kind = entry->ed_Type == ST_SOFTLINK ? linkTarget(drawer, hostName) : (entry->ed_Type > 0 ? 1 : -1);
    if (entry->ed_Type == 0) kind = 0;
    const char* suffix = "";
    switch (kind) {
        case -2:  // a link to nothing: a file, without the file filters
            kind = -1;
            suffix = fileSuffix;
            break;
        case 1:
            if (has(r, COMPLETE_COMMANDS) || has(r, COMPLETE_FILES_ONLY)) return;
            suffix = "/";
            break;
        case -1:
            if (has(r, COMPLETE_DRAWERS_ONLY)) return;
            if (has(r, COMPLETE_NO_DOTTED) && Completion_HasInnerDot(name)) return;
            if (has(r, COMPLETE_NO_ICONS) && Completion_IsIconFile(name)) return;
            suffix = fileSuffix;
            break;
        default: break;
    }
    addCandidate(r, name, nameLength, suffix, kind, typedLength, needsQuotes(r, name));
}

// Scans one drawer for names matching the pattern part, which typedLength
// bytes of the page gave; entries found before an error stay.
void scanDrawer(Request& r, BPTR drawer, CONST_STRPTR patternPart, ULONG typedLength) {
    const ULONG parsedSize = 2 * static_cast<ULONG>(std::strlen(patternPart)) + 10;
    char escaped[2 * COMPLETION_WORD_BUFFER + 3];
    escapedPattern(patternPart, escaped);
    auto* parsed = static_cast<char*>(AllocVec(parsedSize, MEMF_ANY));
    auto* control = static_cast<ExAllControl*>(AllocDosObject(DOS_EXALLCONTROL, nullptr));
    auto* buffer = static_cast<ExAllData*>(AllocVec(kExAllBufferSize, MEMF_ANY));
    if (parsed && control && buffer && ParsePatternNoCase(escaped, parsed, static_cast<LONG>(parsedSize)) >= 0) {
        control->eac_LastKey = 0;
        control->eac_MatchString = reinterpret_cast<UBYTE*>(parsed);
        for (;;) {
            const LONG more = ExAll(drawer, buffer, kExAllBufferSize, ED_TYPE, control);
            if (!more && IoErr() != ERROR_NO_MORE_ENTRIES) break;
            const ExAllData* entry = control->eac_Entries ? buffer : nullptr;
            for (; entry; entry = entry->ed_Next) addEntry(r, drawer, entry, typedLength);
            if (!more) break;
        }
    }
    FreeVec(buffer);
    if (control) FreeDosObject(DOS_EXALLCONTROL, control);
    FreeVec(parsed);
}

// The drawers of the shell's command path after the current one. This host
// has no resident commands, so the resident search that follows a complete
// path finds nothing.
void scanCommandPath(Request& r, struct Process* shell, CONST_STRPTR patternPart, ULONG typedLength) {
    auto* cli = shell ? static_cast<CommandLineInterface*>(BADDR(shell->pr_CLI)) : nullptr;
    if (!cli) return;
    for (auto* entry = static_cast<CommandDirEntry*>(BADDR(cli->cli_CommandDir)); entry;
         entry = static_cast<CommandDirEntry*>(BADDR(entry->cde_Next))) {
        BPTR drawer = DupLock(entry->cde_Lock);
        if (!drawer) return;
        scanDrawer(r, drawer, patternPart, typedLength);
        UnLock(drawer);
    }
}

// A lock of the directory part of a word as the shell reads it. The Unix
// path conversion undoes backslashes and a leading quote once more, so
// those are protected first.
BPTR lockDirectoryPart(const Request& r, CONST_STRPTR directory) {
    if (!has(r, COMPLETE_UNIX_PATHS)) return Lock(directory, SHARED_LOCK);
    char path[2 * COMPLETION_WORD_BUFFER];
    ULONG length = 0;
    for (CONST_STRPTR c = directory; *c; ++c) {
        if (*c == '\\' || (c == directory && *c == '"')) path[length++] = '\\';
        path[length++] = *c;
    }
    path[length] = '\0';
    return lockUnixPath(path, SHARED_LOCK);
}

void addVolumes(Request& r, CONST_STRPTR word) {
    CONST_STRPTR name = has(r, COMPLETE_UNIX_PATHS) && word[0] == '/' ? word + 1 : word;
    char escaped[2 * COMPLETION_WORD_BUFFER + 3];
    escapedPattern(name, escaped);
    char parsed[2 * COMPLETION_WORD_BUFFER + 8];
    if (ParsePatternNoCase(escaped, parsed, sizeof parsed) != 1) return;
    const ULONG kinds = LDF_DEVICES | LDF_VOLUMES | LDF_ASSIGNS;
    struct DosList* list = LockDosList(LDF_READ | kinds);
    for (struct DosList* entry = NextDosEntry(list, kinds); entry; entry = NextDosEntry(entry, kinds)) {
        if (entry->dol_Type == DLT_LATE || !entry->dol_Name) continue;
        auto* bstr = reinterpret_cast<const UBYTE*>(entry->dol_Name);
        if (bstr[0] == 0) continue;
        char entryName[COMPLETION_NAME_MAX + 1];
        Completion_ConsoleName(reinterpret_cast<CONST_STRPTR>(bstr + 1), bstr[0], entryName);
        if (!MatchPatternNoCase(parsed, entryName)) continue;
        char text[COMPLETION_NAME_MAX + 4];
        const int length = has(r, COMPLETE_UNIX_PATHS) ? std::snprintf(text, sizeof text, "/%s/", entryName)
                                                        : std::snprintf(text, sizeof text, "%s:", entryName);
        addCandidate(r, text, static_cast<ULONG>(length), "", 1, r.wordLength, needsQuotes(r, text));
    }
    UnLockDosList(LDF_READ | kinds);
}

// The name's characters in the first length bytes of a candidate's text: a
// backslash there only protects the character after it.
ULONG nameCharacters(CONST_STRPTR text, ULONG length) {
    ULONG characters = 0;
    for (ULONG i = 0; i < length; ++i, ++characters)
        if (text[i] == '\\') ++i;
    return characters;
}

// With several candidates, the first one's text cut to what every text
// shares, when that says more than the typed part; the count otherwise. The
// texts are compared as written (escaped), the typed part as the shell reads
// it.
LONG commonPrefix(const Request& r) {
    CompletionCandidate* first = Completion_First(r.console);
    if (!first || r.count < 2) return r.count;
    ULONG k = 0;
    for (;; ++k) {
        const char wanted = first->text[k];
        if (wanted == '\0') break;
        bool same = true;
        for (CompletionCandidate* c = Completion_Next(first); c && same; c = Completion_Next(c)) {
            if (std::strlen(c->text) <= k) same = false;
            else same = ToUpper(static_cast<UBYTE>(c->text[k])) == ToUpper(static_cast<UBYTE>(wanted));
        }
        if (!same) break;
    }
    // Never cut between a backslash and the character it protects.
    ULONG backslashes = 0;
    while (backslashes < k && first->text[k - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1) --k;
    // A volume stands for the whole word, a name for its last component.
    const ULONG typed = first->typedLength == r.wordLength ? r.wordCharacters : r.partCharacters;
    if (nameCharacters(first->text, k) <= typed) return r.count;
    first->text[k] = '\0';
    return COMPLETE_RESULT_PREFIX;
}

}  // namespace

BOOL Completion_HasInnerDot(CONST_STRPTR name) { return name[0] != '\0' && std::strchr(name + 1, '.') != nullptr; }

BOOL Completion_IsIconFile(CONST_STRPTR name) {
    const size_t length = std::strlen(name);
    return length >= 5 && Strnicmp(name + length - 5, ".info", 5) == 0;
}

void Completion_MaskEscapes(STRPTR text) {
    for (; *text; ++text)
        if (*text == '\033') *text = '^';
}

void Completion_Worker(IPTR resultCell, IPTR signalMask, IPTR wordBuffer, IPTR consoleWord, IPTR quoted,
                       IPTR flags, IPTR task, IPTR) {
    // The word was typed on the page: its names are found by their look-alikes.
    const AOS::Dos::TypedNamesScope typedNames;
    const auto* typed = reinterpret_cast<const char*>(wordBuffer);
    Request r{reinterpret_cast<struct ConsoleUnit*>(consoleWord), static_cast<ULONG>(flags), quoted != 0,
              static_cast<ULONG>(std::strlen(typed))};
    ShellWord shellWord(typed, quoted != 0);
    char* word = shellWord.text();
    r.wordCharacters = r.partCharacters = static_cast<ULONG>(std::strlen(word));
    const bool unix = has(r, COMPLETE_UNIX_PATHS);
    const bool scanWanted = has(r, COMPLETE_DIRECTORY) || has(r, COMPLETE_COMMANDS);
    const bool volumeForm = unix && (has(r, COMPLETE_DIRECTORY) || has(r, COMPLETE_DEVICES)) && word[0] == '/' &&
                            unixPathPart(word) == word;
    BPTR shellDir = 0;
    BPTR previousDir = 0;
    bool changedDir = false;
    if (!volumeForm && scanWanted) {
        char* patternPart = unix ? unixFilePart(word) : FilePart(word);
        const ULONG typedLength = shellWord.typedFrom(static_cast<ULONG>(patternPart - word));
        r.partCharacters = static_cast<ULONG>(std::strlen(patternPart));
        const char kept = *patternPart;
        *patternPart = '\0';  // the word is its directory part for now
        struct Process* shell = FindForegroundProcess(r.console);
        if (shell) {
            shellDir = DupLock(shell->pr_CurrentDir);
            previousDir = CurrentDir(shellDir);
            changedDir = true;
        }
        BPTR drawer = lockDirectoryPart(r, word);
        const bool bareWord = word[0] == '\0';
        *patternPart = kept;
        if (drawer) {
            scanDrawer(r, drawer, patternPart, typedLength);
            UnLock(drawer);
        }
        if (has(r, COMPLETE_COMMANDS) && bareWord) scanCommandPath(r, shell, patternPart, typedLength);
    }
    if (has(r, COMPLETE_DEVICES) || (r.count == 0 && !has(r, COMPLETE_FILES_ONLY))) addVolumes(r, word);
    if (changedDir) {
        CurrentDir(previousDir);
        UnLock(shellDir);
    }
    const LONG result = has(r, COMPLETE_COMMON_PREFIX) ? commonPrefix(r) : r.count;
    *reinterpret_cast<LONG*>(resultCell) = result;
    Signal(reinterpret_cast<struct Task*>(task), static_cast<ULONG>(signalMask));
}
