#ifndef QUILLMERE_SHELL_COMPLETION_HPP
#define QUILLMERE_SHELL_COMPLETION_HPP

// Filename completion of a shell page. A request finds the word left of the
// cursor, starts a worker process that scans the drawer the word names (and,
// when nothing else fits, the volumes, devices and assigns), and waits for it
// with the application asleep. The worker collects the matching names as
// candidates in an ordered, duplicate-free set held in the console record;
// the page then puts a candidate into the line.

#include <exec/types.h>
#include <intuition/classusr.h>

#include "ConsoleLink.hpp"

// Request flags.
enum : ULONG {
    COMPLETE_DIRECTORY = 0x2,       // scan the drawer named by the word's directory part
    COMPLETE_DEVICES = 0x4,         // always also offer volumes, devices and assigns
    COMPLETE_COMMANDS = 0x8,        // no drawers; a bare word also searches the command path
    COMPLETE_FILES_ONLY = 0x10,     // no drawers, and no volumes when nothing else was found
    COMPLETE_DRAWERS_ONLY = 0x20,   // no files
    COMPLETE_NO_ICONS = 0x40,       // no ".info" files
    COMPLETE_NO_DOTTED = 0x80,      // no files with a '.' after their first character
    COMPLETE_COMMON_PREFIX = 0x100, // a longer common prefix gives COMPLETE_RESULT_PREFIX
    COMPLETE_QUOTE_MODE = 0x200,    // the page closes quotes and adds a file's blank itself
    COMPLETE_CYCLE_STOP = 0x400,
    COMPLETE_CYCLE_RESTORE = 0x800,
    COMPLETE_LIST = 0x1000,
    COMPLETE_UNIX_PATHS = 0x2000,   // the word is a Unix-style path
    COMPLETE_INSERT_ALL = 0x4000,
    COMPLETE_HIGHLIGHT = 0x8000,    // a shown candidate's untyped part in inverse video
};

// Several candidates share a longer prefix than the typed part; the first
// candidate's text is cut to it.
constexpr LONG COMPLETE_RESULT_PREFIX = -2;

// The word buffer: a word of more than COMPLETION_WORD_MAX bytes is taken as
// the empty word, so "#?" and the NUL always fit.
constexpr ULONG COMPLETION_WORD_BUFFER = 1024;
constexpr ULONG COMPLETION_WORD_MAX = 1019;
// At most this many bytes of a name are kept.
constexpr ULONG COMPLETION_NAME_MAX = 255;

// One candidate: a single allocation from the console's candidate pool, the
// text following the record.
struct CompletionCandidate {
    struct CompletionCandidate* parent;  // links of the ordered set
    struct CompletionCandidate* left;
    struct CompletionCandidate* right;
    LONG balance;      // height of the right subtree less that of the left
    LONG kind;         // 1 drawer, volume, device or assign; 0 neither; -1 a file or a dead link
    ULONG typedLength; // characters of the word's last component already typed
    ULONG wordLength;  // characters of the whole word already typed
    WORD needsQuotes;
    char* text;        // NUL-terminated; "/" after a drawer, " " after a file outside quote mode
};

BOOL Completion_InitPool(struct ConsoleUnit* console);
void Completion_ResetPool(struct ConsoleUnit* console);
void Completion_FreePool(struct ConsoleUnit* console);

// One request, on the page's task: the typed line's start, the characters
// left of the cursor, the flags. The number of candidates, or
// COMPLETE_RESULT_PREFIX; 0 when the worker could not be started.
LONG Completion_Start(CONST_STRPTR text, ULONG length, ULONG flags, struct ConsoleUnit* console);
// The worker process's entry: result cell, signal mask, word buffer,
// console, quoted flag, flags, requesting task; the eighth word is unused.
void Completion_Worker(IPTR resultCell, IPTR signalMask, IPTR word, IPTR console, IPTR quoted, IPTR flags,
                       IPTR task, IPTR unused);

// The candidate set, in order: higher kind first, then the texts without
// regard to case.
struct CompletionCandidate* Completion_First(const struct ConsoleUnit* console);
struct CompletionCandidate* Completion_Next(const struct CompletionCandidate* candidate);
LONG Completion_CompareCandidates(const struct CompletionCandidate* a, const struct CompletionCandidate* b);
LONG Completion_CompareKey(const struct CompletionCandidate* candidate, LONG kind, CONST_STRPTR text);
// Inserts unless a candidate of equal kind and text is present; TRUE when
// inserted.
BOOL Completion_Insert(struct ConsoleUnit* console, struct CompletionCandidate* candidate);
BOOL Completion_Contains(const struct ConsoleUnit* console, LONG kind, CONST_STRPTR text);

BOOL Completion_HasInnerDot(CONST_STRPTR name);
BOOL Completion_IsIconFile(CONST_STRPTR name);
void Completion_MaskEscapes(STRPTR text);

// Putting a candidate into the page's line.
void Completion_ReplaceWord(struct CompletionCandidate* candidate, Object* page);
void Completion_ReplaceWordQuoted(struct CompletionCandidate* candidate, Object* page);
void Completion_ReplaceWordHighlighted(struct CompletionCandidate* candidate, BOOL highlight, Object* page);
// The next candidate of a cycle: the whole text of the one shown goes, so
// typed bytes and texts of differing lengths (escapes, quotes) take turns
// cleanly.
void Completion_ReplaceShown(struct CompletionCandidate* shown, struct CompletionCandidate* candidate, Object* page);
void Completion_AppendCandidate(struct CompletionCandidate* candidate, Object* page);
void Completion_ListCandidates(Object* page);

#endif
