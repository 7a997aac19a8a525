#include "dos/regularfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// O_NOFOLLOW makes a link fail to open; O_NONBLOCK keeps the open of a FIFO
// without a writer from waiting for one.
constexpr int SafeFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int get() const { return descriptor; }
    // The close's own result: a full disk may show only here.
    bool close()
    {
        const int closing = descriptor;
        descriptor = -1;
        return ::close(closing) == 0;
    }

private:
    int descriptor;
};

// What an open that failed with errno found at the path.
Kind failedKind(const std::string& hostPath)
{
    if (errno == ENOENT || errno == ENOTDIR)
        return Kind::Missing;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(hostPath, error);
    if (!error && std::filesystem::is_symlink(status))
        return Kind::Link;
    if (!error && !std::filesystem::is_regular_file(status))
        return Kind::Other;
    return Kind::Regular;
}

bool isRegular(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

Reading read(const std::string& hostPath, std::size_t limit)
{
    Reading reading;
    Descriptor file(::open(hostPath.c_str(), O_RDONLY | SafeFlags));
    if (file.get() < 0) {
        reading.reason = std::strerror(errno);
        reading.kind = failedKind(hostPath);
        return reading;
    }
    if (!isRegular(file.get())) {
        reading.kind = Kind::Other;
        return reading;
    }
    reading.kind = Kind::Regular;
    // Read in blocks up to one byte beyond the limit, which tells a longer
    // file: a huge file costs no more than its limit.
    std::string& text = reading.text;
    char block[65536];
    while (text.size() <= limit) {
        const std::size_t remaining = limit - text.size();
        const std::size_t wanted = remaining >= sizeof block ? sizeof block : remaining + 1;
        const ssize_t count = ::read(file.get(), block, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            reading.reason = std::strerror(errno);
            return reading;
        }
        if (count == 0)
            break;
        text.append(block, static_cast<std::size_t>(count));
    }
    reading.cut = text.size() > limit;
    if (reading.cut)
        text.resize(limit);
    return reading;
}

bool write(const std::string& hostPath, const std::string& text, Kind& kind, std::string& reason)
{
    Descriptor file(::open(hostPath.c_str(), O_WRONLY | O_CREAT | SafeFlags, 0666));
    if (file.get() < 0) {
        reason = std::strerror(errno);
        kind = failedKind(hostPath);
        return false;
    }
    if (!isRegular(file.get())) {
        kind = Kind::Other;
        return false;
    }
    kind = Kind::Regular;
    if (::ftruncate(file.get(), 0) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(file.get(), text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            reason = std::strerror(errno);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (!file.close()) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

std::string linkTarget(const std::string& hostPath)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(hostPath, error);
    return error ? std::string() : target.string();
}

}  // namespace RegularFile
