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

// Counters behind the test API's live* functions.
void countPort(int delta);

}  // namespace standin::detail

#endif
