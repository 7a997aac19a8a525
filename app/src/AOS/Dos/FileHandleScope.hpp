#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/Dos/OpenMode.hpp"

namespace AOS::Dos {

// A file handle from dos Open. When the open fails the scope holds 0, or,
// with throwOnError, std::runtime_error is thrown.
class FileHandleScope {
public:
    FileHandleScope(const std::string& path, const OpenMode& mode, bool throwOnError);
    // Takes a handle opened otherwise (0 for none).
    explicit FileHandleScope(BPTR handle) : fileHandle(handle) {}
    ~FileHandleScope();

    FileHandleScope(const FileHandleScope&) = delete;
    FileHandleScope& operator=(const FileHandleScope&) = delete;

    BPTR handle() const { return fileHandle; }

    // Closes a held handle; false when Close reports a failure (a buffered
    // write that could not be completed). Nothing held is success.
    bool close();
    // Gives the handle up without closing it (it now belongs to someone else).
    void release() { fileHandle = 0; }

private:
    BPTR fileHandle = 0;
};

}  // namespace AOS::Dos
