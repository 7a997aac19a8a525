#include "PathConversion.hpp"

#include <cstring>

#include <proto/dos.h>

namespace {

// Writes characters into a destination while room is left; the caller keeps
// the terminator's byte (and any closing quote's) out of the room.
struct Writer {
    STRPTR destination;
    ULONG room;  // bytes left for characters
    ULONG used = 0;

    bool put(char c) {
        if (used >= room) return false;
        destination[used++] = c;
        return true;
    }
    bool put(const char* text) {
        for (; *text; ++text)
            if (!put(*text)) return false;
        return true;
    }
};

}  // namespace

BOOL unixToAmigaPath(CONST_STRPTR source, STRPTR destination, ULONG size) {
    if (size < 4) return FALSE;
    bool quoted = source[0] == '"';
    // A quoted source that already ends in its closing quote gets one closing
    // quote, the one written at the end.
    const char* end = source + std::strlen(source);
    if (quoted && end - source > 1 && end[-1] == '"') --end;
    Writer out{destination, size - 1 - (quoted ? 1u : 0u)};
    const char* p = source;
    bool complete = true;
    if (quoted) {
        out.put(*p);
        ++p;
    }
    bool componentStart = true;
    if (p < end && *p == '/') {
        // The volume: "/name/..." becomes "name:...".
        ++p;
        while (p < end && *p != '/' && complete) complete = out.put(*p++);
        if (complete) {
            complete = out.put(':');
            if (p < end) ++p;  // the '/' behind the volume
        }
    }
    while (complete && p < end) {
        // "../" and "./" mean the parent and the current drawer only as whole
        // components: "a./b" keeps its dot.
        if (componentStart && end - p >= 3 && p[0] == '.' && p[1] == '.' && p[2] == '/') {
            complete = out.put('/');
            p += 3;
            continue;
        }
        if (componentStart && end - p >= 2 && p[0] == '.' && p[1] == '/') {
            p += 2;
            continue;
        }
        char c = *p++;
        if (c == '\\') {
            if (p >= end) break;  // a trailing backslash escapes nothing
            c = *p++;
            componentStart = false;
            complete = out.put(c);
            continue;
        }
        componentStart = c == '/';
        complete = out.put(c);
    }
    if (quoted) destination[out.used++] = '"';
    destination[out.used] = '\0';
    return complete ? TRUE : FALSE;
}

BOOL amigaToUnixPath(CONST_STRPTR source, STRPTR destination, ULONG size) {
    const char* p = source;
    ULONG measure = 0;
    if (*p == '"') {
        ++measure;
        ++p;
    }
    bool leadingParent = *p == '/';
    const char* rest = p;
    if (leadingParent) {
        measure += 3;
        ++rest;
    }
    char previous = leadingParent ? '/' : '\0';
    for (const char* q = rest; *q; previous = *q++) {
        if (*q == ':' || (*q == '/' && previous == '/'))
            measure += 3;
        else
            ++measure;
    }
    if (measure >= size) return FALSE;

    const char* colon = std::strchr(p, ':');
    Writer out{destination, size - 1};
    if (source[0] == '"') out.put('"');
    bool afterSlash = false;  // the previous character of the source was a '/' (or the leading parent)
    if (colon) {
        out.put('/');
        while (p < colon) out.put(*p++);
        out.put('/');
        ++p;
    } else if (leadingParent) {
        out.put("../");
        ++p;
        afterSlash = true;
    }
    for (; *p; ++p) {
        if (*p == '/') {
            if (afterSlash)
                out.put("../");
            else
                out.put('/');
            afterSlash = true;
        } else {
            out.put(*p);
            afterSlash = false;
        }
    }
    destination[out.used] = '\0';
    return TRUE;
}

CONST_STRPTR unixPathPart(CONST_STRPTR path) {
    CONST_STRPTR prefixEnd = nullptr;
    CONST_STRPTR scan = path;
    if (path[0] == '/' && path[1] == '/') {
        prefixEnd = path + 2;
    } else if (path[0] == '/' && path[1] != '\0') {
        if (CONST_STRPTR slash = std::strchr(path + 1, '/')) prefixEnd = slash + 1;
    } else if (std::strncmp(path, "../", 3) == 0) {
        prefixEnd = path + 3;
    } else if (std::strncmp(path, "./", 2) == 0) {
        scan = path + 2;  // scanned behind it, but not a prefix of its own
    }
    if (prefixEnd) scan = prefixEnd;
    if (CONST_STRPTR last = std::strrchr(scan, '/')) return last;
    return prefixEnd ? prefixEnd : path;
}

CONST_STRPTR unixFilePart(CONST_STRPTR path) {
    CONST_STRPTR start = path;
    if (path[0] == '/' && path[1] == '/') {
        CONST_STRPTR slash = std::strchr(path + 2, '/');
        if (!slash) return path;  // only "//" and a name
        start = slash + 1;
    }
    CONST_STRPTR last = std::strrchr(start, '/');
    return last ? last + 1 : start;
}

BPTR lockUnixPath(CONST_STRPTR path, LONG mode) {
    char converted[1024];
    if (!unixToAmigaPath(path, converted, sizeof converted)) return 0;
    return Lock(converted, mode);
}

void clearBytes(APTR memory, ULONG count) {
    if (count) std::memset(memory, 0, count);
}
