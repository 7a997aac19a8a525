#include "dos/DosInternal.h"
#include "dos/HostNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <algorithm>

#include <proto/dos.h>
#include <dos/typednames.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"

namespace standin::dos {
namespace {

struct Assign {
    std::string name;
    std::vector<std::string> directories;  // host paths
    std::vector<BPTR> locks;                // owned by the assign
};

struct NameState {
    std::recursive_mutex mutex;
    std::map<std::string, Assign> assigns;  // lower-case name
    std::string programDirectory;
    std::string temporaryDirectory;
    pid_t temporaryOwner = 0;
    bool temporaryKept = false;  // a directory given by a test: used, never removed
    bool ending = false;  // the program is ending: T: is gone and not made again
};

NameState& nameState() {
    static NameState* s = new NameState;
    return *s;
}

std::vector<std::string> split(const std::string& hostPath) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < hostPath.size()) {
        size_t j = hostPath.find('/', i);
        if (j == std::string::npos) j = hostPath.size();
        std::string part = hostPath.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

bool exists(const std::string& hostPath) {
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

bool isDirectory(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultProgramDirectory() {
    if (const char* env = std::getenv("QUILLMERE_PROGRAM_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return currentDirectoryHostPath();
    return exe.parent_path().string();
}

void removeTemporaryDirectory() {
    endTemporaryDirectory();
}

// The host entry of a directory that a name names: the entry of those very
// bytes; for a typed name also the entry whose Latin-1 form the name is, then
// one that differs in case only; empty when there is none.
std::string hostEntry(const std::string& directory, const std::string& name, bool typed) {
    const std::string prefix = directory == "/" ? "" : directory;
    if (exists(prefix + "/" + name)) return name;
    if (!typed) return {};
    if (std::string utf8 = utf8FormOf(name); !utf8.empty() && exists(prefix + "/" + utf8)) return utf8;
    return findEntry(directory, name);
}

// Whether the calling task's names were typed by a person on a shell page.
bool typedNames() {
    const auto* record = exec::recordOf(exec::currentTask());
    return record != nullptr && record->typedNames;
}

// Walks the names of a DOS path from a host directory: a leading "/" or an
// empty name is the parent; names match exactly (typed names also by their
// look-alike); what does not exist is kept as written (a typed Latin-1 name
// in UTF-8).
std::string walk(const std::string& base, const std::string& rest, bool typed) {
    std::vector<std::string> parts = split(base);
    bool found = true;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == '/') {
            if (!parts.empty()) parts.pop_back();
            ++i;
            continue;
        }
        size_t j = rest.find('/', i);
        if (j == std::string::npos) j = rest.size();
        std::string name = rest.substr(i, j - i);
        if (found) {
            std::string entry = hostEntry(join(parts), name, typed);
            if (!entry.empty())
                name = entry;
            else
                found = false;
        }
        parts.push_back(found || !typed ? name : hostNameOf(name));
        i = j + 1;  // skips the separator after the name
    }
    return join(parts);
}

std::string volumeRoot(const std::string& hostPath) {
    auto parts = split(hostPath);
    return parts.empty() ? "/" : "/" + parts[0];
}

std::string processProgramDirectory() {
    if (Process* p = exec::currentProcess(); p && p->pr_HomeDir) {
        std::string path = lockHostPath(p->pr_HomeDir);
        if (!path.empty()) return path;
    }
    return standin::programDirectory();
}

}  // namespace

std::string lowerText(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool sameTextNoCase(const std::string& a, const std::string& b) { return lowerText(a) == lowerText(b); }

std::string findEntry(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return {};
    std::string wanted = lowerText(name);
    std::vector<std::string> matches;
    while (dirent* e = readdir(dir)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        const std::string latin1 = latin1FormOf(entry);
        if (lowerText(entry) == wanted || (latin1 != entry && sameNameNoCase(latin1, name))) matches.push_back(entry);
    }
    closedir(dir);
    if (matches.empty()) return {};
    std::sort(matches.begin(), matches.end());  // the same choice every time
    return matches.front();
}

std::string currentDirectoryHostPath() {
    if (Process* p = exec::currentProcess(); p && p->pr_CurrentDir) {
        std::string path = lockHostPath(p->pr_CurrentDir);
        if (!path.empty()) return path;
    }
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? "/" : cwd.string();
}

std::string parentOf(const std::string& hostPath) {
    auto parts = split(hostPath);
    if (!parts.empty()) parts.pop_back();
    return join(parts);
}

std::string leafOf(const std::string& hostPath) {
    auto parts = split(hostPath);
    return parts.empty() ? std::string() : parts.back();
}

std::string platformName(const std::string& hostPath) {
    auto parts = split(hostPath);
    if (parts.empty()) return "SYS:";
    std::string out = parts[0] + ":";
    for (size_t i = 1; i < parts.size(); ++i) out += (i > 1 ? "/" : "") + parts[i];
    return out;
}

Resolved resolve(const std::string& name) {
    Resolved r;
    const bool typed = typedNames();
    size_t colon = name.find(':');
    std::string base;
    std::string rest = name;
    if (colon == std::string::npos) {
        base = currentDirectoryHostPath();
    } else if (colon == 0) {
        base = volumeRoot(currentDirectoryHostPath());
        rest = name.substr(1);
    } else {
        std::string device = name.substr(0, colon);
        std::string lower = lowerText(device);
        rest = name.substr(colon + 1);
        if (deviceRegistered(device) || dosEntryIsDevice(device)) {
            r.kind = Resolved::Device;
            r.device = device;
            r.rest = rest;
            return r;
        }
        NameState& s = nameState();
        std::unique_lock lock(s.mutex);
        if (auto it = s.assigns.find(lower); it != s.assigns.end() && !it->second.directories.empty()) {
            // A multi-directory assign: the first directory where the name exists.
            const auto& dirs = it->second.directories;
            base = dirs.front();
            if (dirs.size() > 1) {
                for (const auto& d : dirs)
                    if (exists(walk(d, rest, typed))) {
                        base = d;
                        break;
                    }
            }
        } else if (lower == "progdir") {
            lock.unlock();
            base = processProgramDirectory();
        } else if (lower == "t") {
            lock.unlock();
            base = standin::temporaryDirectory();
            if (base.empty()) {
                r.kind = Resolved::Failed;
                r.error = ERROR_DEVICE_NOT_MOUNTED;
                return r;
            }
        } else if (lower == "sys") {
            base = "/";
        } else {
            // A volume is a name a person types: found by its look-alike.
            std::string volume = hostEntry("/", device, true);
            if (volume.empty() || !isDirectory("/" + volume)) {
                r.kind = Resolved::Failed;
                r.error = ERROR_DEVICE_NOT_MOUNTED;
                return r;
            }
            base = "/" + volume;
        }
    }
    r.kind = Resolved::Host;
    r.hostPath = walk(base, rest, typed);
    return r;
}

bool resolveHostPath(const std::string& name, std::string& hostPath) {
    Resolved r = resolve(name);
    if (r.kind != Resolved::Host) return false;
    hostPath = r.hostPath;
    return true;
}

// Assign bookkeeping used by AssignLock and friends.
void setAssign(const std::string& name, std::vector<std::string> directories, std::vector<BPTR> locks, bool add) {
    NameState& s = nameState();
    std::vector<BPTR> released;
    {
        std::lock_guard lock(s.mutex);
        std::string key = lowerText(name);
        Assign& a = s.assigns[key];
        if (!add) {
            released = std::move(a.locks);
            a.locks.clear();
            a.directories.clear();
        }
        a.name = name;
        a.directories.insert(a.directories.end(), directories.begin(), directories.end());
        a.locks.insert(a.locks.end(), locks.begin(), locks.end());
        if (a.directories.empty()) s.assigns.erase(key);
    }
    for (BPTR l : released) UnLock(l);
}

bool removeFromAssign(const std::string& name, const std::string& hostPath) {
    NameState& s = nameState();
    BPTR released = 0;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.assigns.find(lowerText(name));
        if (it == s.assigns.end()) return false;
        auto& dirs = it->second.directories;
        auto d = std::find(dirs.begin(), dirs.end(), hostPath);
        if (d == dirs.end()) return false;
        size_t index = static_cast<size_t>(d - dirs.begin());
        dirs.erase(d);
        if (index < it->second.locks.size()) {
            released = it->second.locks[index];
            it->second.locks.erase(it->second.locks.begin() + static_cast<long>(index));
        }
        if (dirs.empty()) s.assigns.erase(it);
    }
    if (released) UnLock(released);
    return true;
}

std::vector<std::pair<std::string, std::string>> assignList() {
    NameState& s = nameState();
    std::lock_guard lock(s.mutex);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [key, a] : s.assigns) out.emplace_back(a.name, a.directories.front());
    return out;
}

}  // namespace standin::dos

void standin::addAssign(const std::string& name, const std::string& hostDirectory) {
    dos::setAssign(name, {dos::join(dos::split(hostDirectory))}, {}, false);
}

void standin::removeAssign(const std::string& name) { dos::setAssign(name, {}, {}, false); }

void standin::setProgramDirectory(const std::string& hostDirectory) {
    std::lock_guard lock(dos::nameState().mutex);
    dos::nameState().programDirectory = hostDirectory;
}

std::string standin::programDirectory() {
    std::lock_guard lock(dos::nameState().mutex);
    if (dos::nameState().programDirectory.empty()) dos::nameState().programDirectory = dos::defaultProgramDirectory();
    return dos::nameState().programDirectory;
}

namespace standin::dos {
namespace {

// Whether the private temporary directory is still there and still the
// process's own: a cleaner of the host's temporary directory may remove it
// while the program runs, and another user may then make one of that name.
bool isOwnPrivateDirectory(const std::string& hostPath) {
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace
}  // namespace standin::dos

void standin::dos::endTemporaryDirectory() {
    NameState& s = nameState();
    std::lock_guard lock(s.mutex);
    // A destructor that runs later (or another thread while a signal ends
    // the program) must not make it again.
    s.ending = true;
    if (s.temporaryDirectory.empty() || s.temporaryOwner != getpid() || s.temporaryKept) return;
    // A file that another thread made while the drawer was emptied keeps
    // it: it is emptied again.
    std::error_code ec;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::remove_all(s.temporaryDirectory, ec);
        if (!ec) break;
    }
    s.temporaryDirectory.clear();
}

// Made on first use, and made again (under a new name) when it has gone.
// Empty when none can be made: T: then names nothing rather than a
// directory other users share.
std::string standin::temporaryDirectory() {
    dos::NameState& s = dos::nameState();
    std::lock_guard lock(s.mutex);
    if (s.temporaryKept) return s.temporaryDirectory;
    if (s.ending) return {};
    if (s.temporaryDirectory.empty() || s.temporaryOwner != getpid() ||
        !dos::isOwnPrivateDirectory(s.temporaryDirectory)) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "quillmere-T-XXXXXX").string();
        if (ec) pattern = "/tmp/quillmere-T-XXXXXX";
        const bool first = s.temporaryOwner == 0;
        s.temporaryDirectory.clear();
        if (mkdtemp(pattern.data())) {  // mode 0700
            chmod(pattern.c_str(), 0700);
            s.temporaryDirectory = pattern;
            s.temporaryOwner = getpid();
            if (first) std::atexit(dos::removeTemporaryDirectory);
        }
    }
    return s.temporaryDirectory;
}

void standin::setTemporaryDirectory(const std::string& hostDirectory) {
    dos::NameState& s = dos::nameState();
    std::lock_guard lock(s.mutex);
    if (hostDirectory.empty()) {
        s.temporaryKept = false;
        s.ending = false;
        s.temporaryDirectory.clear();
        return;
    }
    s.temporaryDirectory = hostDirectory;
    s.temporaryKept = true;
}

BOOL SetTypedNames(BOOL typed) {
    auto* record = standin::exec::recordOf(standin::exec::currentTask());
    if (!record) return FALSE;
    const BOOL before = record->typedNames ? TRUE : FALSE;
    record->typedNames = typed != 0;
    return before;
}

std::string HostPath(CONST_STRPTR name) {
    std::string text = name ? name : "";
    auto r = standin::dos::resolve(text);
    if (r.kind == standin::dos::Resolved::Host) return r.hostPath;
    if (r.kind == standin::dos::Resolved::Device && standin::dos::sameTextNoCase(r.device, "NIL")) return "/dev/null";
    // A name that names nothing (a volume that is not mounted, a T: that
    // could not be made) has no host path: as written it would be a file of
    // the host's current directory.
    if (r.kind == standin::dos::Resolved::Failed) return {};
    return text;
}
