// The process asks GDK for no GL (added to a person's own GDK_DEBUG) and
// GSK for cairo where no renderer is named, unless GL's renderer is; the
// environment it hands on is the one it received.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "launch/GlOffEnvironment.h"
#include "support/GivenGlSettings.hpp"

namespace {

std::optional<std::string> variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> handedOn(const std::vector<std::string> &environment, const std::string &name)
{
    std::optional<std::string> found;
    for (const std::string &entry : environment) {
        if (entry.starts_with(name + "=")) {
            EXPECT_FALSE(found) << name << " twice";
            found = entry.substr(name.size() + 1);
        }
    }
    return found;
}

struct GlCase {
    const char *name;
    std::optional<std::string> debug;     // GDK_DEBUG as the person set it
    std::optional<std::string> renderer;  // GSK_RENDERER as the person set it
    std::optional<std::string> debugSet;  // as the process holds them
    std::optional<std::string> rendererSet;
};

TEST(GlOffEnvironment, AsksForNoGlAndHandsOnThePersonsEnvironment)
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
        const GivenGlSettings given(c.debug, c.renderer);
        EXPECT_EQ(variable("GDK_DEBUG"), c.debugSet);
        EXPECT_EQ(variable("GSK_RENDERER"), c.rendererSet);
        const std::vector<std::string> environment = sim::GlOffEnvironment::asReceived();
        EXPECT_EQ(handedOn(environment, "GDK_DEBUG"), c.debug);
        EXPECT_EQ(handedOn(environment, "GSK_RENDERER"), c.renderer);
        EXPECT_EQ(handedOn(environment, "PATH"), variable("PATH"));
    }
}

}  // namespace
