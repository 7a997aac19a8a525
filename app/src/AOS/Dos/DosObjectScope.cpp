/*
 * Allocates one DOS object by type number and frees it under the same number, which FreeDosObject
 * needs to know what it is given. The typed accessors check the stored type before they cast the
 * untyped pointer.
 */
#include "AOS/Dos/DosObjectScope.hpp"

#include <stdexcept>
#include <string>

#include <dos/dos.h>
#include <dos/exall.h>
#include <proto/dos.h>

namespace AOS::Dos {

DosObjectScope::DosObjectScope(ULONG type)
    : objectType(type)
    , dosObject(AllocDosObjectTags(type, TAG_DONE))
{
    // A throw here means the destructor does not run, so code that gets a constructed object can
    // rely on a non-null pointer.
    if (dosObject == nullptr)
        throw std::runtime_error("AOS::Dos::DosObjectScope::DosObjectScope(long unsigned int)"
                                 " AllocDosObjectTags("
                                 + std::to_string(type) + ") failed!");
}

DosObjectScope::~DosObjectScope()
{
    if (dosObject != nullptr)
        FreeDosObject(objectType, dosObject);
}

FileInfoBlock* DosObjectScope::fileInfoBlock() const
{
    // An object made as DOS_EXALLCONTROL throws here instead of being read as a FileInfoBlock.
    if (objectType != DOS_FIB)
        throw std::runtime_error("FileInfoBlock* AOS::Dos::DosObjectScope::fileInfoBlock() const"
                                 " wrong allocated type ("
                                 + std::to_string(objectType) + ")!");
    return static_cast<FileInfoBlock*>(dosObject);
}

ExAllControl* DosObjectScope::exAllControl() const
{
    if (objectType != DOS_EXALLCONTROL)
        throw std::runtime_error("ExAllControl* AOS::Dos::DosObjectScope::exAllControl() const"
                                 " wrong allocated type ("
                                 + std::to_string(objectType) + ")!");
    return static_cast<ExAllControl*>(dosObject);
}

}  // namespace AOS::Dos
