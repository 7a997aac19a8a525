#pragma once

// GDK sets GL up when it opens an X display (to choose its visual from
// GL's), which loads the system's GL driver into the process (Mesa's DRI
// module, with threads of its own) even where GSK draws with cairo. The
// host draws every window with cairo, so while GTK initialises it asks GDK
// for no GL (GDK_DEBUG's "gl-disable", added to any value the person gave),
// unless the person asked GSK for its GL renderer (GSK_RENDERER "gl" or
// "opengl"). Nor does GSK then try its GL renderer first (which fails
// with a message for each window and menu): where the person named no
// renderer, the scope names cairo while the host makes GSK choose.
// GDK reads GDK_DEBUG once, in its initialisation, and GSK its renderer's
// name once, for the first renderer it makes; the scope puts both
// variables back as they were when it ends, so the programs the program
// starts get the environment the program received.
//
// The environment is the process's: the scope is made on the GUI task
// while the program starts, before it has threads of its own that read it.

#include <optional>
#include <string>

namespace sim::desktop {

class GlOffScope {
public:
    GlOffScope();
    ~GlOffScope();
    GlOffScope(const GlOffScope &) = delete;
    GlOffScope &operator=(const GlOffScope &) = delete;

    // Whether GL is asked off: false where the person asked for GL.
    bool active() const { return changed; }

private:
    bool changed = false;
    bool rendererNamed = false;  // GSK_RENDERER set to cairo here
    std::optional<std::string> former;  // GDK_DEBUG as it was; none when unset
};

}  // namespace sim::desktop
