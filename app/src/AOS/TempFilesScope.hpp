#pragma once

#include <string>

// Deletes, when it ends, every plain file of the directory whose name begins
// with the prefix (case ignored). Directories are left alone.
class TempFilesScope {
public:
    // directory ends with its separator ("T:").
    TempFilesScope(const std::string& directory, const std::string& prefix);
    ~TempFilesScope();

    TempFilesScope(const TempFilesScope&) = delete;
    TempFilesScope& operator=(const TempFilesScope&) = delete;

private:
    std::string directory;
    std::string prefix;
};
