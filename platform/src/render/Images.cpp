#include "render/Images.h"

#include <map>
#include <memory>

#include <dos/hostpath.h>

namespace sim::detail {

namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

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
    Surface surface(cairo_image_surface_create_from_png(host.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        surface.reset();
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
