#pragma once

#include <optional>
#include <string>
#include <utility>

#include <stdlib.h>

#include "launch/GlOffEnvironment.h"

// Makes the process as if it had received GDK_DEBUG and GSK_RENDERER as
// given (none: unset) and made its settings from them, as at its start; at
// its end the process has what it received before again, and its settings.
//
//   GivenGlSettings given("nograbs", std::nullopt);
class GivenGlSettings {
public:
    GivenGlSettings(const std::optional<std::string>& debug, const std::optional<std::string>& renderer)
        : formerDebug_(sim::GlOffEnvironment::received("GDK_DEBUG")),
          formerRenderer_(sim::GlOffEnvironment::received("GSK_RENDERER"))
    {
        give(debug, renderer);
    }
    ~GivenGlSettings() { give(formerDebug_, formerRenderer_); }
    GivenGlSettings(const GivenGlSettings&) = delete;
    GivenGlSettings& operator=(const GivenGlSettings&) = delete;

private:
    static void give(const std::optional<std::string>& debug, const std::optional<std::string>& renderer)
    {
        for (const auto& [name, value] : {std::pair {"GDK_DEBUG", &debug}, std::pair {"GSK_RENDERER", &renderer}}) {
            if (*value) {
                ::setenv(name, (*value)->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        sim::GlOffEnvironment::prepare();
    }

    std::optional<std::string> formerDebug_;
    std::optional<std::string> formerRenderer_;
};
