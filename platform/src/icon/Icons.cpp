/*
 * Builds a DiskObject from the lines of a text file, looks up tool types in it and frees it. The
 * object handed out is the first member of a larger heap record that also owns the strings and the
 * pointer array behind do_ToolTypes. One FreeDiskObject therefore releases everything, and a
 * pointer got from FindToolType into those strings dies with it.
 */
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/icon.h>
#include "dos/FileHandle.h"

// "<name>.info" is a text file: one tool type a line; blank lines are skipped.
namespace {

// The object points into pointers, and pointers into texts, so neither vector may change once the
// object is handed out.
struct Icon {
    DiskObject object{};
    std::vector<std::string> texts;
    std::vector<STRPTR> pointers;
};

// Compares n characters with a to z folded to upper case; other bytes must be equal. It does not
// look for a terminator, so callers check the lengths first.
bool sameName(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

struct DiskObject* GetDiskObject(CONST_STRPTR name) {
    if (!name) return nullptr;
    std::string info = std::string(name) + ".info";
    std::string host;
    if (!standin::dos::resolveHostPath(info, host)) {
        standin::dos::setIoErr(ERROR_OBJECT_NOT_FOUND);
        return nullptr;
    }
    // The Workbench launcher may hand the program's own icon other tool types.
    std::stringstream text;
    const char* given = std::getenv("QUILLMERE_TOOLTYPES");
    std::string own;
    if (given && standin::dos::resolveHostPath("PROGDIR:", own)) {
        char programName[256];
        if (GetProgramName(programName, sizeof programName))
            own = (own == "/" ? "" : own) + "/" + FilePart(programName) + ".info";
    }
    // The given text counts only when the icon asked for is the program's own; the file is then
    // not opened at all.
    if (given && own == host) {
        text << given;
    } else {
        std::ifstream in(host);
        if (!in) {
            standin::dos::setIoErr(ERROR_OBJECT_NOT_FOUND);
            return nullptr;
        }
        text << in.rdbuf();
    }
    auto* icon = new Icon;
    std::string line;
    while (std::getline(text, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) icon->texts.push_back(line);
    }
    // Pointers are taken only once texts has its final size: a later push_back could move the
    // strings and leave them dangling.
    for (auto& t : icon->texts) icon->pointers.push_back(t.data());
    icon->pointers.push_back(nullptr);
    icon->object.do_Magic = WB_DISKMAGIC;
    icon->object.do_Version = WB_DISKVERSION;
    icon->object.do_Type = WBTOOL;
    icon->object.do_ToolTypes = icon->pointers.data();
    icon->object.do_CurrentX = icon->object.do_CurrentY = NO_ICON_POSITION;
    icon->object.do_StackSize = 65536;
    return &icon->object;
}

// When GetDiskObject finds nothing, the caller gets a project icon whose tool type array holds
// just the closing null.
struct DiskObject* GetDiskObjectNew(CONST_STRPTR name) {
    if (DiskObject* o = GetDiskObject(name)) return o;
    auto* icon = new Icon;
    icon->pointers.push_back(nullptr);
    icon->object.do_Magic = WB_DISKMAGIC;
    icon->object.do_Version = WB_DISKVERSION;
    icon->object.do_Type = WBPROJECT;
    icon->object.do_ToolTypes = icon->pointers.data();
    return &icon->object;
}

void FreeDiskObject(struct DiskObject* diskObject) {
    delete reinterpret_cast<Icon*>(diskObject);  // object is the first member
}

STRPTR FindToolType(CONST_STRPTR* toolTypeArray, CONST_STRPTR typeName) {
    if (!toolTypeArray || !typeName) return nullptr;
    size_t n = std::strlen(typeName);
    for (CONST_STRPTR* p = toolTypeArray; *p; ++p) {
        const char* t = *p;
        // The name must be followed by = or the end: for FONT, "font=topaz" gives "topaz", "FONT"
        // gives an empty text, and "FONTSIZE=8" is passed over.
        if (std::strlen(t) >= n && sameName(t, typeName, n) && (t[n] == 0 || t[n] == '='))
            return const_cast<STRPTR>(t[n] == '=' ? t + n + 1 : t + n);
    }
    return nullptr;
}

BOOL MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value) {
    if (!typeString || !value) return FALSE;
    size_t n = std::strlen(value);
    const char* p = typeString;
    for (;;) {
        const char* end = std::strchr(p, '|');
        // A part must match in full. For "on|off" and OFF, the first part has length 2 and fails;
        // the last has no bar after it, runs to the end with length 3 and matches.
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && sameName(p, value, n)) return TRUE;
        if (!end) return FALSE;
        p = end + 1;
    }
}
