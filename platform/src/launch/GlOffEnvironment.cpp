/*
 * Swaps two GL-related environment variables for the process's own values while remembering what
 * they held before. A load-time constructor runs prepare(), which fills one static record and then
 * edits the environment; received() and asReceived() later combine that record with the live
 * environment. Nothing here locks, so prepare() must not overlap with either reader.
 */
#include "launch/GlOffEnvironment.h"

#include <cstdlib>

#include <unistd.h>  // environ

namespace sim {

namespace {

constexpr std::string_view kGlOffDebug = "GDK_DEBUG";
constexpr std::string_view kGlOffRenderer = "GSK_RENDERER";

struct ReceivedGlSettings {
    bool changed = false;  // whether the process's values differ from these
    std::optional<std::string> debug;
    std::optional<std::string> renderer;
};

// Written only by prepare(), before other threads exist.
ReceivedGlSettings &receivedGlSettings()
{
    // Built on first call, so the load-time constructor can use it whatever the order of static
    // initialisation.
    static ReceivedGlSettings values;
    return values;
}

std::optional<std::string> environmentValue(std::string_view name)
{
    // The copy supplies the terminating null that a string_view need not have.
    const char *value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// At load, before main: the process has one thread.
__attribute__((constructor)) void prepareGlOffAtLoad()
{
    GlOffEnvironment::prepare();
}

}  // namespace

void GlOffEnvironment::prepare()
{
    ReceivedGlSettings &values = receivedGlSettings();
    values.debug = environmentValue(kGlOffDebug);
    values.renderer = environmentValue(kGlOffRenderer);
    // Reset because a forked run calls prepare() again and may take the early return below.
    values.changed = false;
    if (values.renderer == "gl" || values.renderer == "opengl") {
        return;
    }
    // GDK takes its keys separated by ",", ":", ";" or " ".
    const std::string debug = values.debug && !values.debug->empty() ? *values.debug + ",gl-disable" : "gl-disable";
    // A received "events" becomes "events,gl-disable"; if setenv fails, changed stays false and
    // received() reads the untouched environment.
    values.changed = ::setenv(std::string(kGlOffDebug).c_str(), debug.c_str(), 1) == 0;
    // A renderer that is set but empty counts as given and is kept.
    if (values.changed && !values.renderer) {
        ::setenv(std::string(kGlOffRenderer).c_str(), "cairo", 1);
    }
}

std::optional<std::string> GlOffEnvironment::received(std::string_view name)
{
    const ReceivedGlSettings &values = receivedGlSettings();
    if (values.changed && name == kGlOffDebug) {
        return values.debug;
    }
    if (values.changed && name == kGlOffRenderer) {
        return values.renderer;
    }
    return environmentValue(name);
}

std::vector<std::string> GlOffEnvironment::asReceived()
{
    std::vector<std::string> environment;
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // Without '=', find gives npos and the whole entry is the name.
        const std::string_view name = text.substr(0, text.find('='));
        if (name != kGlOffDebug && name != kGlOffRenderer) {
            environment.emplace_back(text);
        }
    }
    for (const std::string_view name : {kGlOffDebug, kGlOffRenderer}) {
        if (const std::optional<std::string> value = received(name)) {
            environment.push_back(std::string(name) + "=" + *value);
        }
    }
    return environment;
}

}  // namespace sim
