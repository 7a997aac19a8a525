/*
 * Hands out numbered file names and deletes the files behind them, the oldest when the queue grows
 * too long and the rest on destruction.
 */
#include "AOS/TempFilesQueueScope.hpp"

#include <stdexcept>

#include "AOS/Dos/Library.hpp"

TempFilesQueueScope::TempFilesQueueScope(const std::string& directory, const std::string& prefix,
                                         ULONG minQueueLen)
    : directory(directory)
    , prefix(prefix)
    , minQueueLen(minQueueLen)
{
    if (minQueueLen < 2)
        throw std::runtime_error(
            "TempFilesQueueScope::TempFilesQueueScope(const string&, const string&, long unsigned int)"
            " minQueueLen = "
            + std::to_string(minQueueLen) + " have to be greater or equal 2!");
}

TempFilesQueueScope::~TempFilesQueueScope()
{
    for (const auto& file : files)
        AOS::Dos::Library::DeleteFile(file);
}

std::string TempFilesQueueScope::nextFileName()
{
    // Joined without a separator, so the directory must bring its own.
    std::string name = directory + prefix + std::to_string(counter) + ".blob";
    ++counter;
    files.push_back(name);
    // With a length of 2, the third call deletes the first file and the two newest names stay
    // queued.
    if (files.size() > minQueueLen) {
        AOS::Dos::Library::DeleteFile(files.front());
        files.pop_front();
    }
    return name;
}
