#include "render/Images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <dos/hostpath.h>
#include "render/CairoHandles.h"

namespace sim::detail {

namespace {

// The largest picture file read; a bigger one is drawn as missing.
constexpr off_t kMaxPictureBytes = 16 << 20;

// An open host file, closed when the scope ends.
class HostFile {
public:
    explicit HostFile(int fd) : fd_(fd) {}
    ~HostFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    HostFile(const HostFile &) = delete;
    HostFile &operator=(const HostFile &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The bytes of a regular file of at most kMaxPictureBytes, or nothing. The
// open never blocks (a FIFO without a writer, a terminal) and nothing but a
// regular file is read: a path inside a text names any host file.
bool readRegularFile(const std::string &host, std::vector<unsigned char> &bytes)
{
    const HostFile file(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = file.fd();
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureBytes) {
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return true;
}

struct PngSource {
    std::string_view data;
};

cairo_status_t readPng(void *closure, unsigned char *out, unsigned int length)
{
    auto *src = static_cast<PngSource *>(closure);
    if (src->data.size() < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, src->data.data(), length);
    src->data.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

std::map<std::string, Surface> &cache()
{
    static auto *c = new std::map<std::string, Surface>;
    return *c;
}

}  // namespace

cairo_surface_t *loadPicture(const std::string &path)
{
    if (path.empty()) {
        return nullptr;
    }
    auto &c = cache();
    const auto it = c.find(path);
    if (it != c.end()) {
        return it->second.get();
    }
    // A host path (tests, renderers) is taken as it is; a platform path is
    // resolved as the program's files are.
    const std::string host = path[0] == '/' ? path : HostPath(reinterpret_cast<CONST_STRPTR>(path.c_str()));
    Surface surface;
    std::vector<unsigned char> bytes;
    if (readRegularFile(host, bytes)) {
        PngSource source {std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size())};
        surface.reset(cairo_image_surface_create_from_png_stream(readPng, &source));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            surface.reset();
        }
    }
    return c.emplace(path, std::move(surface)).first->second.get();
}

std::string specPath(const std::string &spec)
{
    if (spec.rfind("5:", 0) == 0) {
        return spec.substr(2);
    }
    if (!spec.empty() && spec.find_first_not_of("0123456789") == std::string::npos) {
        return "";
    }
    return spec;
}

}  // namespace sim::detail
