#ifndef STANDIN_DOS_FILEHANDLE_H
#define STANDIN_DOS_FILEHANDLE_H

// Internal API of the stand-in's dos (platform/src only).
//
// A DOS file handle (BPTR from Open) is a struct FileHandle whose fh_Private
// is a HandleObject: devices plug in by implementing one.
//
//   class PipeEnd : public standin::dos::HandleObject { ... };
//   standin::dos::registerDevice("PIPE", [](const std::string& rest, LONG mode, LONG& error)
//       -> std::unique_ptr<standin::dos::HandleObject> { ... });
//
// Open("PIPE:x", mode) calls the opener with rest "x"; a null result fails the
// Open with IoErr = error. The device also appears in the DOS list (DLT_DEVICE)
// until unregisterDevice. makeHandle wraps an object into a BPTR (to hand to a
// child process, say); handleObject gives the object of a BPTR; hostFd the
// host descriptor behind it (-1 when there is none). A HostFileObject wraps a
// host descriptor.
//
// Locks (lock 0 is the root, "/"): lockHostPath gives the host directory/file of a lock (the shell runs
// a command in the host directory of NP_CurrentDir). makeLock locks a host path.
// resolveHostPath resolves a DOS name for the calling process (assigns,
// volumes, case-insensitive names); it returns false when the device part
// names no directory (NIL:, PIPE:, an unknown name).

#include <functional>
#include <memory>
#include <string>
#include <dos/dos.h>
#include <dos/dosextens.h>

namespace standin::dos {

class HandleObject {
public:
    virtual ~HandleObject() = default;
    // -1 on error (set error to an ERROR_ code), else the count (0: end of file).
    virtual LONG read(void* buffer, LONG length, LONG& error) = 0;
    virtual LONG write(const void* buffer, LONG length, LONG& error) = 0;
    // Appends what is left to read to text (ReadToEnd, dos/readtoend.h);
    // false with error set when a read failed. This one reads in blocks
    // into a text that grows by doubling and is trimmed to a small slack.
    virtual bool readToEnd(std::string& text, LONG& error);
    // Appends what there is to read now to text (ReadArrived,
    // dos/readtoend.h): the count, 0 at the end, -1 with error set. This
    // one reads a block into the text's room.
    virtual LONG readArrived(std::string& text, LONG& error);
    // Moves the position; returns the old one, or -1 (error set).
    virtual LONG seek(LONG offset, LONG mode, LONG& error) { (void)offset; (void)mode; error = ERROR_ACTION_NOT_KNOWN; return -1; }
    // false when closing failed (a write that could not be flushed).
    virtual bool close(LONG& error) { (void)error; return true; }
    virtual int hostFd() const { return -1; }
    virtual bool interactive() const { return false; }
    // Raw mode for consoles; false when not supported.
    virtual bool setMode(LONG mode) { (void)mode; return false; }
    // The host path of a plain file, empty otherwise.
    virtual std::string hostPath() const { return {}; }
    // A handle served by a packet handler sends the calls that have no host
    // meaning (WaitForChar, Info, ExamineFH ...) as packets of their own:
    // true with the answer; false for every other object.
    virtual bool handlerCall(LONG action, SIPTR arg1, SIPTR arg2, SIPTR& res1, SIPTR& res2) {
        (void)action; (void)arg1; (void)arg2; (void)res1; (void)res2;
        return false;
    }
};

// A host descriptor; closes it when closed (unless told not to).
class HostFileObject : public HandleObject {
public:
    HostFileObject(int fd, std::string path, bool ownsFd = true);
    ~HostFileObject() override;
    LONG read(void* buffer, LONG length, LONG& error) override;
    LONG write(const void* buffer, LONG length, LONG& error) override;
    LONG seek(LONG offset, LONG mode, LONG& error) override;
    // A plain file's text grows once to the length left.
    bool readToEnd(std::string& text, LONG& error) override;
    bool close(LONG& error) override;
    int hostFd() const override { return fd_; }
    bool interactive() const override;
    std::string hostPath() const override { return path_; }

private:
    int fd_;
    std::string path_;
    bool ownsFd_;
};

using DeviceOpener = std::function<std::unique_ptr<HandleObject>(const std::string& rest, LONG mode, LONG& error)>;

void registerDevice(const std::string& name, DeviceOpener opener);
void unregisterDevice(const std::string& name);
bool deviceRegistered(const std::string& name);

BPTR makeHandle(std::unique_ptr<HandleObject> object);
HandleObject* handleObject(BPTR file);
int hostFd(BPTR file);

std::string lockHostPath(BPTR lock);
// The drawer a lock holds open (LockHeldDrawer), -1 for any other lock; it
// stays open while the lock lives.
int lockDescriptor(BPTR lock);
// A lock on hostPath that owns fd, an open descriptor of that drawer.
BPTR makeHeldLock(const std::string& hostPath, int fd);
BPTR makeLock(const std::string& hostPath, LONG mode = SHARED_LOCK);
// A lock whose directory is found anew each time it is used: DupLock of it
// gives an ordinary lock on what `follow` answers at that moment (so a
// caller sees a directory that changes meanwhile, a shell's, without a
// cache). `follow` may be called from any thread.
BPTR makeFollowingLock(const std::string& hostPath, std::function<std::string()> follow);
bool resolveHostPath(const std::string& name, std::string& hostPath);
// The host directory of the calling process's current directory (the host's
// working directory while the process has none).
std::string currentDirectoryHostPath();
// Host path -> "volume:rest" ("SYS:" for the root).
std::string platformName(const std::string& hostPath);
void setIoErr(LONG code);
LONG errnoToIoErr(int err);

}  // namespace standin::dos

#endif
