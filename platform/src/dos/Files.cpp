/*
 * Serves the platform's file calls from host descriptors, registered devices, the console and
 * handlers. A file's BPTR is the address of a FileHandle whose fh_Private points to a HandleState,
 * and the live set decides whether a BPTR is still a handle before it is dereferenced. Open turns
 * a name into a HandleObject and makeHandle wraps and registers it; the later calls find the state
 * through stateOf and pass the work to the object. The buffered reads share one read-ahead buffer,
 * which Read, ReadToEnd and ReadArrived must empty first and which Write and Seek must give back.
 * Failures are reported through setIoErr beside the return value.
 */
#include "dos/DosInternal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <errno.h>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <dos/readtoend.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include "exec/Failures.h"
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"
#include "dos/handler/PacketHandle.h"

namespace standin::dos {
namespace {

// What the stand-in keeps for a FileHandle: the object and a read buffer
// (FGets, FGetC and UnGetC read ahead).
struct HandleState {
    // Must be set before the handle is registered: the calls below use it without a null test.
    std::unique_ptr<HandleObject> object;
    std::string buffer;
    // Index of the next byte to hand out, at most buffer.size(). Bytes before it are already
    // consumed but stay in place, so that UnGetC can step back over them.
    size_t position = 0;
    size_t unread() const { return buffer.size() - position; }
};

// One mutex guards the set and both maps. It is not recursive, so no object or opener is called
// while it is held.
struct Handles {
    std::mutex mutex;
    std::set<FileHandle*> live;
    std::map<std::string, DeviceOpener> devices;  // lower-case name
    std::map<std::string, std::string> deviceNames;
};

// The table is allocated once and never freed, so calls made while static objects are destroyed
// still find it.
Handles& handles() {
    static Handles* h = [] {
        auto* hs = new Handles;
        // NIL: swallows writes and reads as empty.
        class Nil : public HandleObject {
        public:
            LONG read(void*, LONG, LONG&) override { return 0; }
            LONG write(const void*, LONG length, LONG&) override { return length; }
            LONG seek(LONG, LONG, LONG&) override { return 0; }
            int hostFd() const override { return -1; }
        };
        hs->devices["nil"] = [](const std::string&, LONG, LONG&) { return std::make_unique<Nil>(); };
        // The key is lower case for look-ups, the value keeps the spelling that registeredDevices
        // reports. Both maps are changed together.
        hs->deviceNames["nil"] = "NIL";
        return hs;
    }();
    return *h;
}

// Only the pointer's value is compared with the live set; fh_Private is read after it was found
// there, so a closed or foreign BPTR gives null without being dereferenced. The mutex covers the
// look-up alone: a handle must not be closed while another call still uses the returned state.
HandleState* stateOf(BPTR file) {
    auto* fh = reinterpret_cast<FileHandle*>(file);
    if (!fh) return nullptr;
    std::lock_guard lock(handles().mutex);
    if (!handles().live.count(fh)) return nullptr;
    return static_cast<HandleState*>(fh->fh_Private);
}

// Gives back what was read ahead, so that the object's position is the
// caller's again (before a write or a seek).
void dropReadAhead(HandleState& s) {
    if (s.unread()) {
        LONG error = 0;
        // With 4096 bytes read and 100 consumed, 3996 are unread: seeking by -3996 puts the object
        // at 100, where the caller believes it is.
        s.object->seek(-static_cast<LONG>(s.unread()), OFFSET_CURRENT, error);
    }
    s.buffer.clear();
    s.position = 0;
}

// True means that at least one byte is unread at position. On false, IoErr() tells the two cases
// apart: 0 at the end of the stream, an error code when the read failed.
bool fill(HandleState& s) {
    if (s.unread()) return true;
    // The buffer is sized for the largest read first and cut to what really came afterwards, so
    // that unread() never counts bytes that were not read.
    s.buffer.resize(4096);
    s.position = 0;
    LONG error = 0;
    LONG n = s.object->read(s.buffer.data(), static_cast<LONG>(s.buffer.size()), error);
    if (n <= 0) {
        s.buffer.clear();
        setIoErr(n < 0 ? error : 0);
        return false;
    }
    s.buffer.resize(static_cast<size_t>(n));
    return true;
}

// The object does not own the descriptor: closing the handle leaves the process's own stream open.
// The empty path makes NameFromFH and DupLockFromFH refuse it.
BPTR hostStream(int fd) {
    return makeHandle(std::make_unique<HostFileObject>(fd, std::string(), false));
}

}  // namespace

// Maps a host errno to the nearest platform code, and an errno not listed to
// ERROR_NOT_IMPLEMENTED. Callers that know more adjust the result: ENOENT while creating
// something, for instance, means that the drawer is missing.
LONG errnoToIoErr(int err) {
    switch (err) {
        case ENOENT: return ERROR_OBJECT_NOT_FOUND;
        case ENOTDIR: return ERROR_DIR_NOT_FOUND;
        case EEXIST: return ERROR_OBJECT_EXISTS;
        case EISDIR: return ERROR_OBJECT_WRONG_TYPE;
        case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
        case EROFS: return ERROR_DISK_WRITE_PROTECTED;
        case EACCES: case EPERM: return ERROR_WRITE_PROTECTED;
        case ENOTEMPTY: return ERROR_DIRECTORY_NOT_EMPTY;
        case EXDEV: return ERROR_RENAME_ACROSS_DEVICES;
        case ENOMEM: return ERROR_NO_FREE_STORE;
        case ENAMETOOLONG: return ERROR_INVALID_COMPONENT_NAME;
        case ESPIPE: return ERROR_SEEK_ERROR;
        case EBUSY: case ETXTBSY: return ERROR_OBJECT_IN_USE;
        case EINVAL: return ERROR_BAD_NUMBER;
        default: return ERROR_NOT_IMPLEMENTED;
    }
}

void setIoErr(LONG code) { setProcessIoErr(code); }

HostFileObject::HostFileObject(int fd, std::string path, bool ownsFd) : fd_(fd), path_(std::move(path)), ownsFd_(ownsFd) {}

HostFileObject::~HostFileObject() {
    // After a successful or failed close(), fd_ is -1, so the descriptor is not closed a second
    // time here.
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
}

// Makes one host read, repeated only when a signal interrupted it. The count may be shorter than
// asked, and 0 is the end of the stream.
LONG HostFileObject::read(void* buffer, LONG length, LONG& error) {
    for (;;) {
        ssize_t n = ::read(fd_, buffer, static_cast<size_t>(length));
        if (n >= 0) return static_cast<LONG>(n);
        if (errno == EINTR) continue;
        error = errnoToIoErr(errno);
        return -1;
    }
}

// Goes on after short host writes until the whole length is out. An error returns -1 even when
// part of the data was already written.
LONG HostFileObject::write(const void* buffer, LONG length, LONG& error) {
    const char* p = static_cast<const char*>(buffer);
    LONG done = 0;
    while (done < length) {
        ssize_t n = ::write(fd_, p + done, static_cast<size_t>(length - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoToIoErr(errno);
            return -1;
        }
        done += static_cast<LONG>(n);
    }
    return done;
}

// Returns the position before the move, as the platform's Seek does, so the old position has to be
// asked for first. That question also fails on a pipe, which is reported as a seek error.
LONG HostFileObject::seek(LONG offset, LONG mode, LONG& error) {
    int whence = mode == OFFSET_BEGINNING ? SEEK_SET : mode == OFFSET_END ? SEEK_END : SEEK_CUR;
    off_t old = lseek(fd_, 0, SEEK_CUR);
    if (old < 0 || lseek(fd_, offset, whence) < 0) {
        error = old < 0 ? ERROR_SEEK_ERROR : errnoToIoErr(errno);
        // The host answers EINVAL to a move before the start of the file, which errnoToIoErr turns
        // into ERROR_BAD_NUMBER; for a seek that is a seek error.
        if (error == ERROR_BAD_NUMBER) error = ERROR_SEEK_ERROR;
        return -1;
    }
    return static_cast<LONG>(old);
}

bool HostFileObject::close(LONG& error) {
    if (!ownsFd_ || fd_ < 0) return true;
    int fd = fd_;
    // Forgotten before the host call, so that the destructor cannot close a number which may by
    // then belong to another file.
    fd_ = -1;
    // An interrupted close has still released the descriptor on Linux, so EINTR counts as success
    // and is not tried again.
    if (::close(fd) != 0 && errno != EINTR) {
        error = errnoToIoErr(errno);
        return false;
    }
    return true;
}

bool HostFileObject::interactive() const { return fd_ >= 0 && isatty(fd_); }

// The name is stored without its case; registering it again replaces the earlier opener and
// spelling.
void registerDevice(const std::string& name, DeviceOpener opener) {
    std::lock_guard lock(handles().mutex);
    handles().devices[lowerText(name)] = std::move(opener);
    handles().deviceNames[lowerText(name)] = name;
}

void unregisterDevice(const std::string& name) {
    std::lock_guard lock(handles().mutex);
    handles().devices.erase(lowerText(name));
    handles().deviceNames.erase(lowerText(name));
}

bool deviceRegistered(const std::string& name) {
    std::lock_guard lock(handles().mutex);
    return handles().devices.count(lowerText(name)) != 0;
}

// The names come in the order of their lower-case keys, each in the spelling it was registered
// with.
std::vector<std::string> registeredDevices() {
    std::lock_guard lock(handles().mutex);
    std::vector<std::string> out;
    for (auto& [key, name] : handles().deviceNames) out.push_back(name);
    return out;
}

// Takes over the object, which must not be null, and returns a handle that Close has to free. The
// state is complete before the handle enters the live set, so a look-up cannot find a half-made
// one.
BPTR makeHandle(std::unique_ptr<HandleObject> object) {
    auto* fh = new FileHandle{};
    auto* state = new HandleState;
    state->object = std::move(object);
    fh->fh_Private = state;
    // The port holds DOSTRUE as a mark for an interactive stream; it is no address of a port.
    if (state->object->interactive()) fh->fh_Port = reinterpret_cast<MsgPort*>(static_cast<IPTR>(DOSTRUE));
    std::lock_guard lock(handles().mutex);
    handles().live.insert(fh);
    return reinterpret_cast<BPTR>(fh);
}

// The pointer belongs to the handle and is gone after Close.
HandleObject* handleObject(BPTR file) {
    HandleState* s = stateOf(file);
    return s ? s->object.get() : nullptr;
}

int hostFd(BPTR file) {
    HandleObject* o = handleObject(file);
    return o ? o->hostFd() : -1;
}

}  // namespace standin::dos

using namespace standin::dos;

// Counts handles made and not yet closed, including the standard streams that Input, Output and
// ErrorOutput create on first use.
size_t standin::liveFileHandles() {
    std::lock_guard lock(handles().mutex);
    return handles().live.size();
}

// Console names are taken out first, then resolve decides between a device and a host path. A
// device without a registered opener goes to a handler. On success the caller owns the handle; 0
// means failure with IoErr() set on the paths handled here.
BPTR Open(CONST_STRPTR name, LONG accessMode) {
    if (!name) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return 0;
    }
    if (standin::detail::shouldFail(standin::Failure::Open)) {
        setIoErr(ERROR_NO_FREE_STORE);
        return 0;
    }
    if (accessMode != MODE_OLDFILE && accessMode != MODE_NEWFILE && accessMode != MODE_READWRITE) {
        setIoErr(ERROR_BAD_NUMBER);
        return 0;
    }
    std::string text = name;
    if (isConsoleName(text)) return openConsole(text, accessMode);
    Resolved r = resolve(text);
    if (r.kind == Resolved::Failed) {
        setIoErr(r.error);
        return 0;
    }
    if (r.kind == Resolved::Device) {
        DeviceOpener opener;
        {
            std::lock_guard lock(handles().mutex);
            auto it = handles().devices.find(lowerText(r.device));
            // The opener is copied under the lock and called after it is released, so that an
            // opener which itself registers devices or makes handles does not block on the mutex.
            if (it != handles().devices.end()) opener = it->second;
        }
        if (!opener) return openThroughHandler(text, r.device, accessMode);
        // Stands when an opener returns no object and leaves the error untouched.
        LONG error = ERROR_OBJECT_NOT_FOUND;
        auto object = opener(r.rest, accessMode, error);
        if (!object) {
            setIoErr(error);
            return 0;
        }
        setIoErr(0);
        return makeHandle(std::move(object));
    }
    struct stat st;
    // Needed before the open: a directory refuses read-write access, and the read-only retry below
    // would then open it as if it were a file.
    if (stat(r.hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    int flags = O_CLOEXEC;
    // Only MODE_NEWFILE empties an existing file; MODE_READWRITE creates a missing one and keeps
    // the contents of one that is there.
    switch (accessMode) {
        case MODE_OLDFILE: flags |= O_RDWR; break;
        case MODE_NEWFILE: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        default: flags |= O_RDWR | O_CREAT; break;
    }
    int fd = ::open(r.hostPath.c_str(), flags, 0644);
    // Only MODE_OLDFILE falls back to reading. A mode that creates must not return a handle on
    // which writes would fail.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EISDIR) && accessMode == MODE_OLDFILE)
        fd = ::open(r.hostPath.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file can still be read
    if (fd < 0 && errno == EACCES && accessMode == MODE_NEWFILE) {
        // The platform's NEWFILE needs no read access: try write-only.
        fd = ::open(r.hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        LONG error = errnoToIoErr(errno);
        // A file to be created may be missing, so here ENOENT speaks of the drawer on the way to
        // it.
        if (errno == ENOENT && accessMode != MODE_OLDFILE) error = ERROR_DIR_NOT_FOUND;
        // The read-only attempt was refused too, so it is reading that is not allowed.
        if (errno == EACCES && accessMode == MODE_OLDFILE) error = ERROR_READ_PROTECTED;
        setIoErr(error);
        return 0;
    }
    setIoErr(0);
    return makeHandle(std::make_unique<HostFileObject>(fd, r.hostPath));
}

// The handle is freed even when the object's close reports an error, so it must not be used or
// closed again after DOSFALSE. Closing 0 succeeds.
LONG Close(BPTR file) {
    auto* fh = reinterpret_cast<FileHandle*>(file);
    if (!fh) return DOSTRUE;
    HandleState* s;
    {
        std::lock_guard lock(handles().mutex);
        // Taking the handle out of the set under the lock lets only one of two Close calls go on
        // to free it; the other gets ERROR_INVALID_LOCK.
        if (!handles().live.erase(fh)) {
            setIoErr(ERROR_INVALID_LOCK);
            return DOSFALSE;
        }
        s = static_cast<HandleState*>(fh->fh_Private);
    }
    LONG error = 0;
    bool ok = s->object->close(error);
    delete s;
    fh->fh_Private = nullptr;
    delete fh;
    if (!ok) {
        setIoErr(error);
        return DOSFALSE;
    }
    return DOSTRUE;
}

// Unread buffered bytes come first, then at most one read of the object for the rest. With 10
// bytes buffered and 100 asked for, 10 are copied and up to 90 more are read, so a short count is
// possible.
LONG Read(BPTR file, APTR buffer, LONG length) {
    HandleState* s = stateOf(file);
    if (!s || length < 0) {
        setIoErr(s ? ERROR_BAD_NUMBER : ERROR_INVALID_LOCK);
        return -1;
    }
    LONG done = 0;
    auto* out = static_cast<char*>(buffer);
    if (s->unread()) {
        size_t n = std::min<size_t>(s->unread(), static_cast<size_t>(length));
        std::memcpy(out, s->buffer.data() + s->position, n);
        s->position += n;
        done = static_cast<LONG>(n);
        if (done == length) return done;
        // What was read ahead came from an interactive stream: do not block for more.
        if (s->object->interactive()) return done;
    }
    LONG error = 0;
    LONG n = s->object->read(out + done, length - done, error);
    if (n < 0) {
        setIoErr(error);
        // Bytes already copied from the buffer are consumed and must be reported, so the failure
        // shows only in IoErr() then; -1 is returned when there were none.
        return done ? done : -1;
    }
    return done + n;
}

// Appends to text and does not clear it. The buffered bytes go in before the object reads on,
// which keeps the order; they stay in text if that read fails.
LONG ReadToEnd(BPTR file, std::string& text) {
    HandleState* s = stateOf(file);
    if (!s) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    if (s->unread()) {
        text.append(s->buffer, s->position, s->unread());
        s->position = s->buffer.size();
    }
    LONG error = 0;
    if (!s->object->readToEnd(text, error)) {
        setIoErr(error);
        return DOSFALSE;
    }
    return DOSTRUE;
}

// Returns the number of bytes appended, or -1 with IoErr() set. Buffered bytes are returned
// without asking the object, so such a call does not wait.
LONG ReadArrived(BPTR file, std::string& text) {
    HandleState* s = stateOf(file);
    if (!s) {
        setIoErr(ERROR_INVALID_LOCK);
        return -1;
    }
    if (s->unread()) {
        // What a buffered read took ahead comes first, on its own.
        const std::size_t count = s->unread();
        text.append(s->buffer, s->position, count);
        s->position = s->buffer.size();
        return static_cast<LONG>(count);
    }
    LONG error = 0;
    const LONG count = s->object->readArrived(text, error);
    if (count < 0) {
        setIoErr(error);
    }
    return count;
}

// Writes go straight to the object without a buffer. On a file the read-ahead is given back first,
// or the data would land behind the bytes read ahead and not where the caller stands; this happens
// even for a length of 0.
LONG Write(BPTR file, CONST_APTR buffer, LONG length) {
    HandleState* s = stateOf(file);
    if (!s || length < 0) {
        setIoErr(s ? ERROR_BAD_NUMBER : ERROR_INVALID_LOCK);
        return -1;
    }
    // A console's input and output are apart: typed-ahead input stays.
    if ((s->unread() || !s->buffer.empty()) && !s->object->interactive()) dropReadAhead(*s);
    if (length == 0) return 0;
    LONG error = 0;
    LONG n = s->object->write(buffer, length, error);
    if (n < 0) setIoErr(error);
    return n;
}

LONG Seek(BPTR file, LONG position, LONG mode) {
    HandleState* s = stateOf(file);
    if (!s) {
        setIoErr(ERROR_INVALID_LOCK);
        return -1;
    }
    if (mode != OFFSET_BEGINNING && mode != OFFSET_CURRENT && mode != OFFSET_END) {
        setIoErr(ERROR_BAD_NUMBER);
        return -1;
    }
    // Comes before the move so that OFFSET_CURRENT counts from the caller's position. After a line
    // of 10 bytes from a full buffer, Seek(file, 0, OFFSET_CURRENT) returns 10 and not 4096.
    dropReadAhead(*s);
    LONG error = 0;
    LONG old = s->object->seek(position, mode, error);
    if (old < 0) setIoErr(error);
    return old;
}

// No written data is held back at this level, so only read-ahead is given up. On an interactive
// stream it is kept, since typed input cannot be fetched again.
LONG Flush(BPTR file) {
    HandleState* s = stateOf(file);
    if (!s) return DOSFALSE;
    if (!s->object->interactive()) dropReadAhead(*s);
    return DOSTRUE;
}

// The length includes the closing zero: 80 takes up to 79 characters. The newline is kept, and a
// line too long for the buffer continues with the next call. Null with IoErr() 0 is the end of the
// file; with another code the read failed. A length of 1 has room for no character and also
// returns null.
STRPTR FGets(BPTR file, STRPTR buffer, ULONG length) {
    HandleState* s = stateOf(file);
    if (!s || !buffer || length == 0) {
        setIoErr(s ? ERROR_BAD_NUMBER : ERROR_INVALID_LOCK);
        return nullptr;
    }
    ULONG n = 0;
    setIoErr(0);
    while (n + 1 < length) {
        if (!fill(*s)) break;
        char c = s->buffer[s->position++];
        buffer[n++] = c;
        if (c == '\n') break;
    }
    buffer[n] = 0;
    return n ? buffer : nullptr;
}

// Returns 0 on success, not a count. A null string is written as an empty one.
LONG FPuts(BPTR file, CONST_STRPTR string) {
    LONG length = string ? static_cast<LONG>(std::strlen(string)) : 0;
    if (!stateOf(file)) {
        setIoErr(ERROR_INVALID_LOCK);
        return -1;
    }
    return Write(file, string, length) == length ? 0 : -1;
}

LONG FGetC(BPTR file) {
    HandleState* s = stateOf(file);
    if (!s) return -1;
    if (!fill(*s)) return -1;
    // The cast keeps the byte 0xFF at 255, apart from the -1 that marks the end or an error.
    return static_cast<unsigned char>(s->buffer[s->position++]);
}

// Only the low byte is written and returned: 0x141 writes "A" and returns 65.
LONG FPutC(BPTR file, LONG character) {
    char c = static_cast<char>(character);
    return Write(file, &c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
}

// Changes the buffer alone, never the file. A negative character steps back over the last byte as
// it was read; that returns -1 on success and 0 when the buffer has nothing before the position.
LONG UnGetC(BPTR file, LONG character) {
    HandleState* s = stateOf(file);
    if (!s) return 0;
    if (s->position > 0) {
        --s->position;
        // With "abc" buffered and "a" read, pushing back "x" makes the buffer "xbc", read again
        // from its start.
        if (character >= 0) s->buffer[s->position] = static_cast<char>(character);
    } else if (character >= 0) {
        // Nothing was consumed from this buffer, so there is no place to step back to and the
        // character goes in front.
        s->buffer.insert(s->buffer.begin(), static_cast<char>(character));
    } else {
        return 0;
    }
    return character < 0 ? -1 : character;
}

// Counts whole blocks only. With blocks of 4 and 10 bytes left it returns 2; the last 2 bytes are
// in the caller's memory and consumed, but not counted.
LONG FRead(BPTR file, APTR block, ULONG blockLength, ULONG number) {
    if (blockLength == 0) return 0;
    auto* out = static_cast<char*>(block);
    ULONG blocks = 0;
    for (; blocks < number; ++blocks) {
        ULONG got = 0;
        while (got < blockLength) {
            LONG c = FGetC(file);
            if (c < 0) return static_cast<LONG>(blocks);
            out[blocks * blockLength + got++] = static_cast<char>(c);
        }
    }
    return static_cast<LONG>(blocks);
}

// Stops at the first block that is not written in full and returns the number of whole blocks
// before it.
LONG FWrite(BPTR file, CONST_APTR block, ULONG blockLength, ULONG number) {
    if (blockLength == 0) return 0;
    const auto* in = static_cast<const char*>(block);
    for (ULONG i = 0; i < number; ++i)
        if (Write(file, in + i * blockLength, static_cast<LONG>(blockLength)) != static_cast<LONG>(blockLength))
            return static_cast<LONG>(i);
    return static_cast<LONG>(number);
}

namespace {
// Null outside a process. The callers below test currentProcess() before they use the result.
standin::exec::TaskRecord* selfRecord() {
    Process* p = standin::exec::currentProcess();
    return p ? standin::exec::recordOf(&p->pr_Task) : nullptr;
}
}  // namespace

// The host stream is wrapped on first use, only for a process whose record has hostStreams set,
// and kept in pr_CIS. Later calls return the same handle and so share its read-ahead.
BPTR Input(void) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    if (!p->pr_CIS && selfRecord()->hostStreams) p->pr_CIS = hostStream(0);
    return p->pr_CIS;
}

BPTR Output(void) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    if (!p->pr_COS && selfRecord()->hostStreams) p->pr_COS = hostStream(1);
    return p->pr_COS;
}

BPTR ErrorOutput(void) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    if (!p->pr_CES && selfRecord()->hostStreams) p->pr_CES = hostStream(2);
    // Without an error stream of its own the process writes its errors to its output.
    return p->pr_CES ? p->pr_CES : Output();
}

BPTR SelectInput(BPTR file) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    // Asked through Input() and not read from pr_CIS, so that a host stream not yet wrapped is
    // returned as the old one and the caller can put it back.
    BPTR old = Input();
    p->pr_CIS = file;
    return old;
}

BPTR SelectOutput(BPTR file) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    BPTR old = Output();
    p->pr_COS = file;
    return old;
}

BPTR SelectErrorOutput(BPTR file) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    // Read directly, unlike in the two calls above: 0 says that no error stream is set, and
    // putting that 0 back lets ErrorOutput choose again.
    BPTR old = p->pr_CES;
    p->pr_CES = file;
    return old;
}

LONG PutStr(CONST_STRPTR string) { return FPuts(Output(), string) == 0 ? 0 : -1; }

LONG IsInteractive(BPTR file) {
    HandleObject* o = handleObject(file);
    return o && o->interactive() ? DOSTRUE : DOSFALSE;
}

LONG SetMode(BPTR file, LONG mode) {
    HandleObject* o = handleObject(file);
    return o && o->setMode(mode) ? DOSTRUE : DOSFALSE;
}

// The timeout is in microseconds. The answer comes from the read-ahead, then from a handler, then
// from the host descriptor; an object with none of them has no character.
LONG WaitForChar(BPTR file, LONG timeout) {
    HandleState* s = stateOf(file);
    if (!s) return DOSFALSE;
    // The host no longer knows of bytes already read ahead, so select() could wait although a
    // character is here.
    if (s->unread()) return DOSTRUE;
    if (SIPTR res1 = 0, res2 = 0; s->object->handlerCall(ACTION_WAIT_CHAR, timeout, 0, res1, res2)) {
        setIoErr(static_cast<LONG>(res2));
        return res1 != DOSFALSE ? DOSTRUE : DOSFALSE;
    }
    int fd = s->object->hostFd();
    if (fd < 0) return DOSFALSE;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    // 1500000 becomes 1 second and 500000 microseconds.
    timeval tv{timeout / 1000000, timeout % 1000000};
    return select(fd + 1, &set, nullptr, nullptr, &tv) > 0 ? DOSTRUE : DOSFALSE;
}

LONG NameFromFH(BPTR file, STRPTR buffer, LONG length) {
    HandleObject* o = handleObject(file);
    if (!o || o->hostPath().empty()) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    std::string name = platformName(o->hostPath());
    // The closing zero needs a place too. The length is tested before copying, so a buffer that is
    // too short is left unchanged.
    if (static_cast<LONG>(name.size()) + 1 > length) {
        setIoErr(ERROR_LINE_TOO_LONG);
        return DOSFALSE;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return DOSTRUE;
}

// Makes a new shared lock from the path the file was opened by. It does not depend on the handle
// and needs its own UnLock.
BPTR DupLockFromFH(BPTR file) {
    HandleObject* o = handleObject(file);
    if (!o || o->hostPath().empty()) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    return makeLock(o->hostPath(), SHARED_LOCK);
}
