#ifndef PROTO_ICON_H
#define PROTO_ICON_H

// icon.library. GetDiskObject(name) reads "<name>.info" (name resolved like
// any DOS name, relative to the current directory); NULL when it cannot be
// read (IoErr set). FindToolType returns the value of "NAME=value" (the
// empty text for a bare "NAME"), names compared without regard to case, or
// NULL when absent.

#include <workbench/workbench.h>
#include <exec/libraries.h>

extern struct Library* IconBase;

struct DiskObject* GetDiskObject(CONST_STRPTR name);
struct DiskObject* GetDiskObjectNew(CONST_STRPTR name);
void FreeDiskObject(struct DiskObject* diskObject);
STRPTR FindToolType(CONST_STRPTR* toolTypeArray, CONST_STRPTR typeName);
inline STRPTR FindToolType(STRPTR* toolTypeArray, CONST_STRPTR typeName) {
    return FindToolType(const_cast<CONST_STRPTR*>(toolTypeArray), typeName);
}
BOOL MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value);

#endif
