#pragma once

#include <deque>
#include <string>

#include <exec/types.h>

// Hands out numbered temporary file names in one directory and keeps only
// the newest minQueueLen files: a name that makes the queue longer deletes
// the oldest file. The destructor deletes every file still queued.
class TempFilesQueueScope {
public:
    // directory ends with its separator ("T:"); minQueueLen is at least 2.
    TempFilesQueueScope(const std::string& directory, const std::string& prefix, ULONG minQueueLen);
    ~TempFilesQueueScope();

    TempFilesQueueScope(const TempFilesQueueScope&) = delete;
    TempFilesQueueScope& operator=(const TempFilesQueueScope&) = delete;

    // directory + prefix + counter + ".blob"; the caller writes the file.
    std::string nextFileName();

private:
    std::string directory;
    std::string prefix;
    ULONG minQueueLen;
    ULONG counter = 0;
    std::deque<std::string> files;
};
