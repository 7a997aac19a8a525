#ifndef QUILLMERE_COMMON_HANDLERGLOBAL_HPP
#define QUILLMERE_COMMON_HANDLERGLOBAL_HPP

// The state that all console handler processes of one mounted device share:
// the libraries they use, the pools of console records and posted link
// messages, and the counter of console numbers. The first process publishes
// the block as a public semaphore named "skelda" + the device's name; the
// others find it there. A native structure, like the link records: sizes come
// from sizeof.
//
// useCount and nextConsoleId change only under Forbid; every other field is
// written before the block is published and read-only afterwards.

#include <exec/libraries.h>
#include <exec/semaphores.h>
#include <exec/types.h>

struct ExecBase;
struct DosLibrary;

// Longest device name taken into the semaphore name, and room of both names.
constexpr ULONG HandlerNameRoom = 128;
constexpr ULONG HandlerSemaphoreDeviceChars = 120;

struct HandlerGlobal {
    // First, so that the semaphore FindSemaphore returns is the block.
    struct SignalSemaphore semaphore;  // its node's name points at semaphoreName
    struct ExecBase* sysBase;
    struct DosLibrary* dosBase;  // of the process that made the block; not opened by it
    struct Library* utilityBase;
    struct Library* keymapBase;
    struct Library* iffparseBase;
    LONG useCount;       // handler processes using the block
    APTR unitPool;       // ConsoleUnit records: MEMF_CLEAR | MEMF_SEM_PROTECTED
    APTR postPool;       // posted link messages: same flags
    ULONG nextConsoleId;  // the last console number given
    ULONG buildTag[2];   // compared as two 32-bit words
    char deviceName[HandlerNameRoom];     // NUL-terminated, at most 127 characters
    char semaphoreName[HandlerNameRoom];  // "skelda" + at most 120 characters of the device name
};

#endif
