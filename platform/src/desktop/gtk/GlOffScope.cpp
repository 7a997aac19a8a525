/*
 * The constructor edits the process environment and records each successful change in a flag,
 * which the destructor reads to undo just those.
 */
#include "desktop/gtk/GlOffScope.h"

#include <cstdlib>
#include <string_view>

namespace sim::desktop {

namespace {

constexpr const char *kDebug = "GDK_DEBUG";
constexpr const char *kRenderer = "GSK_RENDERER";

bool glRendererAsked()
{
    const char *renderer = std::getenv(kRenderer);
    if (!renderer) {
        return false;
    }
    // The match is exact and case-sensitive, so "GL" does not count.
    const std::string_view name = renderer;
    return name == "gl" || name == "opengl";
}

}  // namespace

GlOffScope::GlOffScope()
{
    if (glRendererAsked()) {
        return;
    }
    const char *given = std::getenv(kDebug);
    if (given) {
        // Copied now, since the setenv below may invalidate the pointer from getenv.
        former = given;
    }
    // GDK takes its keys separated by ",", ":", ";" or " ".
    const std::string value = former && !former->empty() ? *former + ",gl-disable" : "gl-disable";
    changed = ::setenv(kDebug, value.c_str(), 1) == 0;
    // A GSK_RENDERER set but empty counts as named and stays.
    if (changed && !std::getenv(kRenderer)) {
        rendererNamed = ::setenv(kRenderer, "cairo", 1) == 0;
    }
}

GlOffScope::~GlOffScope()
{
    if (!changed) {
        return;
    }
    if (rendererNamed) {
        ::unsetenv(kRenderer);
    }
    // A value that was empty comes back empty, not unset.
    if (former) {
        ::setenv(kDebug, former->c_str(), 1);
    } else {
        ::unsetenv(kDebug);
    }
}

}  // namespace sim::desktop
