#include "AOS/TempFilesScope.hpp"

#include "AOS/Dos/Library.hpp"

TempFilesScope::TempFilesScope(const std::string& directory, const std::string& prefix)
    : directory(directory)
    , prefix(prefix)
{
}

TempFilesScope::~TempFilesScope()
{
    try {
        for (const auto& name : AOS::Dos::Library::ScanDirectory(directory, prefix + "#?", true))
            AOS::Dos::Library::DeleteFile(directory + name);
    } catch (...) {
        // A destructor must not throw; what is left stays behind.
    }
}
