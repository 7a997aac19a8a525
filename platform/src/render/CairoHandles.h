/*
 * Lets unique_ptr give up one cairo reference when a scope ends; it skips the deleter for a null
 * handle, and other references keep the object alive.
 */
#ifndef SIM_RENDER_CAIRO_HANDLES_H
#define SIM_RENDER_CAIRO_HANDLES_H

// Scope objects for cairo's reference-counted handles.

#include <memory>
#include <cairo.h>

namespace sim::detail {

struct SurfaceFree {
    void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t *c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Cairo = std::unique_ptr<cairo_t, CairoFree>;

}  // namespace sim::detail

#endif
