/*
 * Turns an open descriptor into a text key of device and inode number and copies it out for
 * callers.
 */
#include "dos/DrawerKey.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include <dos/dos.h>

#include "dos/FileHandle.h"

namespace standin::dos {

std::string drawerKey(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return {};
    }
    return std::to_string(static_cast<unsigned long long>(status.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(status.st_ino));
}

bool copyDrawerKey(const std::string& key, char* buffer, long size)
{
    if (buffer == nullptr || size <= 0) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return false;
    }
    buffer[0] = '\0';
    // errno still holds fstat's failure from drawerKey, so no other call may come between the two.
    if (key.empty()) {
        setIoErr(errnoToIoErr(errno));
        return false;
    }
    // Room for the closing zero is needed: "2049:131" has 8 characters and takes a size of at
    // least 9.
    if (key.size() >= static_cast<std::size_t>(size)) {
        setIoErr(ERROR_LINE_TOO_LONG);
        return false;
    }
    std::memcpy(buffer, key.c_str(), key.size() + 1);
    setIoErr(0);
    return true;
}

}  // namespace standin::dos
