#pragma once

#include <exec/types.h>

struct FileInfoBlock;
struct ExAllControl;

namespace AOS::Dos {

// A DOS object (DOS_FIB, DOS_EXALLCONTROL, ...) from AllocDosObjectTags.
// Always throws std::runtime_error when the allocation fails.
class DosObjectScope {
public:
    explicit DosObjectScope(ULONG type);
    ~DosObjectScope();

    DosObjectScope(const DosObjectScope&) = delete;
    DosObjectScope& operator=(const DosObjectScope&) = delete;

    ULONG type() const { return objectType; }
    APTR object() const { return dosObject; }

    // The object as an examination block; throws unless the type is DOS_FIB.
    FileInfoBlock* fileInfoBlock() const;
    // The object as a scan control; throws unless the type is DOS_EXALLCONTROL.
    ExAllControl* exAllControl() const;

private:
    ULONG objectType;
    APTR dosObject = nullptr;
};

}  // namespace AOS::Dos
