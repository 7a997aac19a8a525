/*
 * Opens muimaster.library into the global base that MUI calls go through, and closes it at the
 * end.
 */
#include "MUI/Core/MuiMasterBaseScope.hpp"

#include <stdexcept>
#include <string>

#include <proto/exec.h>
#include <proto/muimaster.h>

namespace {
constexpr const char* Signature = "MuiMasterBaseScope::MuiMasterBaseScope()";
constexpr ULONG Version = 20;
}  // namespace

MuiMasterBaseScope::MuiMasterBaseScope()
{
    // Refusing a second scope keeps the first one's base from being overwritten and closed twice.
    if (MUIMasterBase != nullptr) {
        throw std::runtime_error(std::string(Signature) + " " + MUIMASTER_NAME + " already open!");
    }
    // Version is a minimum: newer libraries open too.
    MUIMasterBase = OpenLibrary(MUIMASTER_NAME, Version);
    if (MUIMasterBase == nullptr) {
        throw std::runtime_error(std::string(Signature) + " failed to open: " + MUIMASTER_NAME + " " +
                                 std::to_string(Version));
    }
}

MuiMasterBaseScope::~MuiMasterBaseScope()
{
    if (MUIMasterBase != nullptr) {
        CloseLibrary(MUIMasterBase);
        // Cleared so that a later scope can open the library again.
        MUIMasterBase = nullptr;
    }
}
