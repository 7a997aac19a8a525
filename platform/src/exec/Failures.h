#ifndef STANDIN_EXEC_FAILURES_H
#define STANDIN_EXEC_FAILURES_H

#include <string>
#include <standin/exec.h>

namespace standin::detail {

// True when a test asked this call of that kind to fail.
bool shouldFail(Failure kind);
bool libraryOpenFails(const std::string& lowerName);
bool libraryVersionOverride(const std::string& lowerName, UWORD& version);
bool deviceOpenFails(const std::string& lowerName);
std::string lower(const std::string& text);

// Adds an entry to the stand-in's protocol-error list (sim::errors); safe
// from any thread.
void recordProtocolError(const std::string& kind, const std::string& message);

// Memory.cpp: a block of AllocVec kept past its release (no longer counted
// as live) and its final release.
bool untrackVec(APTR memoryBlock);
void releaseUntracked(APTR memoryBlock);

// Counters behind the test API's live* functions.
void countPort(int delta);

}  // namespace standin::detail

#endif
