#ifndef QUILLMERE_SHELL_HISTORY_HPP
#define QUILLMERE_SHELL_HISTORY_HPP

// The command history of one console: copies of the lines entered, oldest
// first, in an exec pool of the console's own, with a browsing position (the
// current entry and two end flags). Its state lives in the ConsoleUnit and
// lasts as long as the console's page.
//
// An entry is accounted as its text's length + HISTORY_ENTRY_OVERHEAD bytes
// and the entries together stay within HISTORY_CAPACITY: a line that would
// pass it drops as many of the oldest entries as it needs. With lines of 10
// characters that is 910 entries.

#include <exec/nodes.h>
#include <exec/types.h>

#include "ConsoleLink.hpp"

constexpr ULONG HISTORY_CAPACITY = 32768;
constexpr ULONG HISTORY_ENTRY_OVERHEAD = 26;

// One allocation from the history pool: this header, then the text and its
// terminating zero.
struct HistoryEntry {
    struct Node node;
    ULONG size;        // accounted bytes: the text's length + HISTORY_ENTRY_OVERHEAD
    ULONG allocation;  // bytes allocated, given back to the pool with the entry
    STRPTR text;       // right behind the header
};

void History_Init(struct ConsoleUnit* console);
void History_Free(struct ConsoleUnit* console);
void History_Clear(struct ConsoleUnit* console);
// Adds a copy of length bytes of text (not necessarily terminated) as the
// newest entry; with flag 0 it becomes the current entry, otherwise none is.
void History_Add(struct ConsoleUnit* console, ULONG flag, CONST_STRPTR text, ULONG length);
// Browsing; each returns the new current entry.
struct HistoryEntry* History_Previous(struct ConsoleUnit* console);
struct HistoryEntry* History_Next(struct ConsoleUnit* console);
struct HistoryEntry* History_First(struct ConsoleUnit* console);
struct HistoryEntry* History_Last(struct ConsoleUnit* console);
void History_ResetCursor(struct ConsoleUnit* console);
// The next older entry whose first length characters match the prefix
// without regard to case and whose text differs from the entry the search
// started from.
struct HistoryEntry* History_FindPrefix(struct ConsoleUnit* console, CONST_STRPTR prefix, ULONG length);
BOOL History_Contains(struct ConsoleUnit* console, CONST_STRPTR text);
BOOL History_IsCurrent(struct ConsoleUnit* console, CONST_STRPTR text);
void History_Remove(struct ConsoleUnit* console, struct HistoryEntry* entry);
BOOL History_MakeRoom(struct ConsoleUnit* console, ULONG size);

#endif
