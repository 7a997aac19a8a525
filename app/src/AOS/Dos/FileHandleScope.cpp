/*
 * Owns one DOS file handle, opened here or handed in, and closes it at most once.
 */
#include "AOS/Dos/FileHandleScope.hpp"

#include <stdexcept>

#include <dos/dos.h>
#include <proto/dos.h>

namespace AOS::Dos {

FileHandleScope::FileHandleScope(const std::string& path, const OpenMode& mode, bool throwOnError)
    : fileHandle(Open(path.c_str(), mode.value))
{
    if (fileHandle == 0 && throwOnError)
        throw std::runtime_error(
            "AOS::Dos::FileHandleScope::FileHandleScope(const string&, const AOS::Dos::OpenMode&, bool)"
            " Open("
            + path + "," + std::to_string(mode.value) + ") failed!");
}

FileHandleScope::~FileHandleScope()
{
    // The result is dropped here; call close() beforehand to learn of a failed write.
    close();
}

bool FileHandleScope::close()
{
    if (fileHandle == 0)
        return true;
    const BPTR handle = fileHandle;
    // Cleared before Close, so the destructor does not close the handle again, even after a
    // failure.
    fileHandle = 0;
    return Close(handle) != 0;
}

}  // namespace AOS::Dos
