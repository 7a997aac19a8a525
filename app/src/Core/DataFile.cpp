#include "Core/DataFile.hpp"

#include <fstream>

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace DataFile {

bool isMissing(const std::string& platformPath)
{
    const AOS::Dos::LockScope lock(platformPath, false);
    if (lock.lock != 0)
        return false;
    // A drawer on the way that is missing or is a file means that the file
    // cannot be there either; any other failure (protection, a busy
    // object) is not a missing file.
    const LONG reason = IoErr();
    return reason == ERROR_OBJECT_NOT_FOUND || reason == ERROR_DIR_NOT_FOUND || reason == ERROR_OBJECT_WRONG_TYPE;
}

std::string pendingName(const std::string& platformPath) { return platformPath + ".new"; }

bool replace(const std::string& platformPath, const std::string& content)
{
    const std::string pending = pendingName(platformPath);
    std::ofstream out(AOS::Dos::hostPath(pending), std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    out << content;
    out.close();
    // The old file is replaced only by a completely written new one.
    if (out.fail() || ReplaceFile(pending.c_str(), platformPath.c_str()) == DOSFALSE) {
        DeleteFile(pending.c_str());
        return false;
    }
    return true;
}

}  // namespace DataFile
