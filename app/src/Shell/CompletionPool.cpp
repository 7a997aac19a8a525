// The console's candidate pool: made by the first request, emptied at once
// after every use, deleted with the page.

#include <exec/memory.h>
#include <proto/exec.h>

#include "Completion.hpp"

namespace {

constexpr ULONG kCompletionPuddleSize = 3650;

void forgetCandidates(struct ConsoleUnit* console) {
    console->candidates = nullptr;
    console->currentCandidate = nullptr;
}

}  // namespace

BOOL Completion_InitPool(struct ConsoleUnit* console) {
    if (!console->candidatePool) {
        console->candidatePool = CreatePool(MEMF_CLEAR, kCompletionPuddleSize, kCompletionPuddleSize);
        forgetCandidates(console);
    }
    Completion_ResetPool(console);
    return console->candidatePool != nullptr;
}

void Completion_ResetPool(struct ConsoleUnit* console) {
    if (!console->candidatePool) return;
    AOS_EmptyPool(console->candidatePool);
    forgetCandidates(console);
}

void Completion_FreePool(struct ConsoleUnit* console) {
    if (console->candidatePool) DeletePool(console->candidatePool);
    console->candidatePool = nullptr;
    forgetCandidates(console);
}
