/*
 * Asks datatypes.library what kind of file a path or lock refers to, and turns group ids into
 * readable text. The path form locks the file and hands over to the lock form, which copies what
 * it needs out of the obtained datatype. Failures on the way give an empty result instead of an
 * exception.
 */
#include "AOS/DataTypes/DataTypeInfo.hpp"

#include <cstring>

#include <datatypes/datatypes.h>
#include <proto/datatypes.h>
#include <proto/dos.h>

#include "AOS/Dos/LockScope.hpp"
#include "AOS/Identifier.hpp"

namespace AOS::DataTypes {

std::string NameFromLock(BPTR lock)
{
    char buffer[256];
    // The leading :: picks the dos.library call over this function of the same name.
    if (!::NameFromLock(lock, buffer, sizeof buffer))
        return {};
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

DataTypeInfo getDataTypeInfo(const std::string& path)
{
    const AOS::Dos::LockScope lock(path, false);
    return getDataTypeInfo(lock);
}

DataTypeInfo getDataTypeInfo(const AOS::Dos::LockScope& lock)
{
    if (lock.lock == 0 || !lock.examined)
        return {};
    DataType* const type = ObtainDataTypeA(DTST_FILE, reinterpret_cast<APTR>(lock.lock), nullptr);
    if (type == nullptr)
        return {};
    // Both fields are copied out before ReleaseDataType, since the header belongs to the datatype
    // and must not be read afterwards.
    DataTypeInfo info;
    if (type->dtn_Header != nullptr) {
        info.groupId = type->dtn_Header->dth_GroupID;
        if (type->dtn_Header->dth_BaseName != nullptr)
            info.name = reinterpret_cast<const char*>(type->dtn_Header->dth_BaseName);
    }
    ReleaseDataType(type);
    return info;
}

std::string groupName(ULONG groupId)
{
    struct Group {
        Identifier id;
        const char* text;
    };
    static constexpr Group groups[] = {
        {"syst", "System [syst] (System file, such as; directory, executable, library, device, font, etc.)"},
        {"text", "Text [text] (Formatted or unformatted text)"},
        {"docu", "Document [docu] (Formatted text with graphics or other DataTypes)"},
        {"soun", "Sound [soun]"},
        {"inst", "Instrument [inst] (Musical instruments used for musical scores)"},
        {"musi", "Music [musi] (Musical score)"},
        {"pict", "Picture [pict] (Still picture)"},
        {"anim", "Animation [anim] (Animated picture)"},
        {"movi", "Movie [movi] (Animation with audio track)"},
    };
    for (const auto& group : groups) {
        // Ids compare as packed numbers: "pict" matches 0x70696374. An id of 0 matches no entry.
        if (group.id.id == groupId)
            return group.text;
    }
    return "undefined";
}

}  // namespace AOS::DataTypes
