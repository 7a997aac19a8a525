#pragma once

// GDK sets GL up when it opens an X display (to choose its visual from
// GL's), which loads the system's GL driver into the process (Mesa's DRI
// module, with threads of its own) even where GSK draws with cairo. The
// desktop host draws every window with cairo, so the process asks GDK for
// no GL (GDK_DEBUG's "gl-disable", added to any value the person gave),
// unless the person asked GSK for its GL renderer (GSK_RENDERER "gl" or
// "opengl"). Nor does GSK then try its GL renderer first (which fails with
// a message for each window and menu): where the person named no renderer,
// the process names cairo.
//
// GDK and GSK read these from the process's environment, which other
// threads read too (GLib's, the font loader's, the workers that start git),
// and reading it while it is written is undefined. So the settings are made
// once, when the library is loaded, before main and before any thread, and
// never changed afterwards. The programs the process starts get the
// environment it received: asReceived() gives both names their received
// values back, or leaves them out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class GlOffEnvironment {
public:
    // Records GDK_DEBUG and GSK_RENDERER as they are now as received, then
    // makes the process's settings. Only while the process has one thread:
    // at load, and in a run's child once its environment is given.
    static void prepare();

    // A variable's value as the process received it; none when unset.
    static std::optional<std::string> received(std::string_view name);

    // The process's environment ("NAME=value" entries) with the names set
    // here as they were received.
    static std::vector<std::string> asReceived();
};

}  // namespace sim
