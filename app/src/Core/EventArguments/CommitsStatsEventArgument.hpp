#pragma once

#include <exec/types.h>

#include "Core/EventArguments/EventArgument.hpp"

// Commits of the current branch not in its upstream (ahead) and the reverse.
class CommitsStatsEventArgument : public EventArgument {
public:
    CommitsStatsEventArgument(ULONG ahead, ULONG behind) : ahead(ahead), behind(behind) {}
    ~CommitsStatsEventArgument() override = default;

    int type() const override { return 7; }

    ULONG ahead;
    ULONG behind;
};
