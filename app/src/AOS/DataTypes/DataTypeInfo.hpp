#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {
class LockScope;
}

namespace AOS::DataTypes {

// The datatype of a file: its group (four characters packed big-endian,
// such as 'text' or 'pict'; 0 when unknown) and base name (empty when
// unknown).
struct DataTypeInfo {
    ULONG groupId = 0;
    std::string name;

    DataTypeInfo() = default;
    DataTypeInfo(ULONG groupId, std::string name)
        : groupId(groupId)
        , name(std::move(name))
    {
    }
};

// Group 0 and no name when the path cannot be locked and examined or no
// datatype knows the file.
DataTypeInfo getDataTypeInfo(const std::string& path);
DataTypeInfo getDataTypeInfo(const AOS::Dos::LockScope& lock);

// The full name of a locked object, as dos NameFromLock gives it into a
// buffer of 256 bytes; empty when the call fails (a longer name does not
// fit).
std::string NameFromLock(BPTR lock);

// The description of a datatype group; "undefined" for any other id.
std::string groupName(ULONG groupId);

}  // namespace AOS::DataTypes
