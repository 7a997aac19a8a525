// While GTK initialises, the desktop host asks GDK for no GL (added to a
// person's own GDK_DEBUG) and GSK for cairo where no renderer is named,
// unless GL's renderer is; afterwards the environment is the one the
// program received, for the programs it starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/gtk/GlOffScope.h"
#include "support/EnvironmentScope.hpp"

namespace {

std::optional<std::string> variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

struct GlCase {
    const char *name;
    std::optional<std::string> debug;     // GDK_DEBUG as the person set it
    std::optional<std::string> renderer;  // GSK_RENDERER as the person set it
    std::optional<std::string> debugDuring;
    std::optional<std::string> rendererDuring;
};

TEST(GlOffScope, AsksForNoGlWhileItLivesAndLeavesThePersonsEnvironment)
{
    const GlCase cases[] = {
        {"nothing set", std::nullopt, std::nullopt, "gl-disable", "cairo"},
        {"a person's debug keys kept", "nograbs", std::nullopt, "nograbs,gl-disable", "cairo"},
        {"an empty value", "", std::nullopt, "gl-disable", "cairo"},
        {"cairo named", std::nullopt, "cairo", "gl-disable", "cairo"},
        {"another renderer named", "portals", "vulkan", "portals,gl-disable", "vulkan"},
        {"GL's renderer named", "nograbs", "gl", "nograbs", "gl"},
        {"GL's renderer by its long name", std::nullopt, "opengl", std::nullopt, "opengl"},
    };
    for (const GlCase &c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentScope environment;
        for (const auto &[name, value] : {std::pair {"GDK_DEBUG", c.debug}, std::pair {"GSK_RENDERER", c.renderer}}) {
            if (value) {
                environment.set(name, *value);
            } else {
                environment.unset(name);
            }
        }
        {
            const sim::desktop::GlOffScope scope;
            EXPECT_EQ(scope.active(), c.debugDuring != c.debug);
            EXPECT_EQ(variable("GDK_DEBUG"), c.debugDuring);
            EXPECT_EQ(variable("GSK_RENDERER"), c.rendererDuring);
        }
        EXPECT_EQ(variable("GDK_DEBUG"), c.debug);
        EXPECT_EQ(variable("GSK_RENDERER"), c.renderer);
    }
}

}  // namespace
