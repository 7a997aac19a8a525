/*
 * Classifies a file by its content and describes the result as a DataType record. ObtainDataTypeA
 * starts from a lock and NewDTObjectA from a name; both find the host path and pass it to
 * describe, which asks libmagic for the MIME type and lets classify turn it into a group and base
 * name. When that yields nothing, the caller gets NULL and IoErr says wrong type. Each result is a
 * heap allocation of its own, to be given back through ReleaseDataType or DisposeDTObject.
 */
#include <dlfcn.h>
#include <magic.h>
#include <mutex>
#include <string>

#include <proto/datatypes.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include "dos/FileHandle.h"

// A file's datatype from libmagic's MIME type: the group from the top-level
// type, the base name from the subtype.
namespace {

// The header and node point into this record's own strings, so it must not be copied or moved once
// describe has filled it. dt stays first because ReleaseDataType casts its address back.
struct Descriptor {
    DataType dt{};
    DataTypeHeader header{};
    std::string name;
    std::string baseName;
};

struct DTObject {
    std::string name;
    Descriptor* type = nullptr;
};

// libmagic, loaded when the first file is classified rather than with the
// program: it and its decompressors cost every run's start otherwise.
struct Magic {
    decltype(&magic_open) open = nullptr;
    decltype(&magic_load) load = nullptr;
    decltype(&magic_file) file = nullptr;
    decltype(&magic_close) close = nullptr;
    // Null when the library, one of its functions or its database could not be loaded; files then
    // get no type.
    magic_t cookie = nullptr;
};

Magic loadMagic() {
    Magic m;
    void* library = dlopen("libmagic.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return m;
    m.open = reinterpret_cast<decltype(&magic_open)>(dlsym(library, "magic_open"));
    m.load = reinterpret_cast<decltype(&magic_load)>(dlsym(library, "magic_load"));
    m.file = reinterpret_cast<decltype(&magic_file)>(dlsym(library, "magic_file"));
    m.close = reinterpret_cast<decltype(&magic_close)>(dlsym(library, "magic_close"));
    if (!m.open || !m.load || !m.file || !m.close) return Magic{};
    m.cookie = m.open(MAGIC_MIME_TYPE | MAGIC_SYMLINK);
    if (m.cookie && m.load(m.cookie, nullptr) != 0) {
        m.close(m.cookie);
        m.cookie = nullptr;
    }
    return m;
}

std::string mimeOf(const std::string& hostPath) {
    static std::mutex mutex;
    // Loaded once, on the first call, and kept for the rest of the run. The lock below serialises
    // use of the one cookie, which threads must not share at the same time.
    static const Magic magic = loadMagic();
    std::lock_guard lock(mutex);
    if (!magic.cookie) return {};
    const char* mime = magic.file(magic.cookie, hostPath.c_str());
    return mime ? mime : "";
}

// Gives false when there is no usable type, including the empty text of a failed lookup.
// "text/plain" becomes GID_TEXT with "ascii", "audio/x-wav" GID_SOUND with "wav".
bool classify(const std::string& mime, ULONG& group, std::string& base) {
    auto slash = mime.find('/');
    if (slash == std::string::npos) return false;
    std::string top = mime.substr(0, slash);
    std::string sub = mime.substr(slash + 1);
    if (sub.rfind("x-", 0) == 0) sub = sub.substr(2);
    if (top == "inode") return false;  // directories, empty files, devices
    if (top == "text") {
        group = GID_TEXT;
        base = sub == "plain" ? "ascii" : sub;
    } else if (top == "image") {
        group = GID_PICTURE;
        base = sub;
    } else if (top == "audio") {
        group = (sub == "midi") ? GID_MUSIC : GID_SOUND;
        base = sub;
    } else if (top == "video") {
        group = GID_MOVIE;
        // From here on the top-level type no longer counts, only the subtype: "application/pdf" is
        // a document, "application/json" text.
        base = sub;
    } else if (sub == "pdf" || sub == "postscript" || sub == "rtf" || sub == "msword" ||
               sub.find("opendocument") != std::string::npos || sub.find("officedocument") != std::string::npos) {
        group = GID_DOCUMENT;
        base = sub;
    } else if (sub == "json" || sub == "xml" || sub == "javascript") {
        group = GID_TEXT;
        base = sub;
    } else {
        group = GID_SYSTEM;
        base = sub == "octet-stream" ? "binary" : sub;
    }
    return true;
}

Descriptor* describe(const std::string& hostPath) {
    ULONG group = 0;
    std::string base;
    std::string mime = mimeOf(hostPath);
    if (!classify(mime, group, base)) return nullptr;
    auto* d = new Descriptor;
    d->name = mime;
    d->baseName = base;
    d->header.dth_Name = d->name.data();
    d->header.dth_BaseName = d->baseName.data();
    d->header.dth_GroupID = group;
    // The id is the first four characters of the base name, padded with spaces: "gif" gives 'g',
    // 'i', 'f', ' '.
    d->header.dth_ID = MAKE_ID(base.size() > 0 ? base[0] : ' ', base.size() > 1 ? base[1] : ' ',
                               base.size() > 2 ? base[2] : ' ', base.size() > 3 ? base[3] : ' ');
    d->dt.dtn_Header = &d->header;
    d->dt.dtn_Node1.ln_Name = d->name.data();
    d->dt.dtn_Node1.ln_Type = NT_USER;
    return d;
}

}  // namespace

struct DataType* ObtainDataTypeA(ULONG type, APTR handle, const struct TagItem*) {
    if (type != DTST_FILE) {
        standin::dos::setIoErr(ERROR_NOT_IMPLEMENTED);
        return nullptr;
    }
    std::string path = standin::dos::lockHostPath(reinterpret_cast<BPTR>(handle));
    if (!handle || path.empty()) {
        standin::dos::setIoErr(ERROR_INVALID_LOCK);
        return nullptr;
    }
    Descriptor* d = describe(path);
    if (!d) {
        standin::dos::setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return nullptr;
    }
    return &d->dt;
}

void ReleaseDataType(struct DataType* dt) {
    delete reinterpret_cast<Descriptor*>(dt);  // dt is the first member
}

Object* NewDTObjectA(APTR name, const struct TagItem*) {
    if (!name) return nullptr;
    // The lock serves only to resolve the name to a host path and is released before the file is
    // examined. If it fails, IoErr is left as Lock set it.
    BPTR lock = Lock(static_cast<CONST_STRPTR>(name), SHARED_LOCK);
    if (!lock) return nullptr;
    std::string path = standin::dos::lockHostPath(lock);
    UnLock(lock);
    Descriptor* d = describe(path);
    if (!d) {
        standin::dos::setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return nullptr;
    }
    auto* o = new DTObject{static_cast<const char*>(name), d};
    // Really a DTObject behind the Object pointer, so it must be freed with DisposeDTObject, which
    // casts it back and deletes the descriptor too.
    return reinterpret_cast<Object*>(o);
}

void DisposeDTObject(Object* o) {
    auto* object = reinterpret_cast<DTObject*>(o);
    if (!object) return;
    delete object->type;
    delete object;
}
