#pragma once

// Picture files for Image, Dtpic and images inside texts: PNG files read
// through cairo, kept for the process. A missing or unreadable file gives
// NULL, which the callers draw as an empty box.

#include <string>

#include <cairo.h>
#include <exec/types.h>

namespace sim::detail {

// The picture of a host or platform path, or NULL.
cairo_surface_t *loadPicture(const std::string &path);

// An image spec of the toolkit: "5:" + path is a file; a number is a
// built-in image. Gives the file's path, or "" for a built-in image.
std::string specPath(const std::string &spec);

// The size of a built-in image (the pop-up buttons, the check mark).
constexpr int kBuiltinImageSize = 16;

}  // namespace sim::detail
