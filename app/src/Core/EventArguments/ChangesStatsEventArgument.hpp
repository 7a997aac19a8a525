#pragma once

#include <exec/types.h>

#include "Core/EventArguments/EventArgument.hpp"

// Files with staged changes and files with working-tree changes.
class ChangesStatsEventArgument : public EventArgument {
public:
    ChangesStatsEventArgument(ULONG staged, ULONG unstaged) : staged(staged), unstaged(unstaged) {}
    ~ChangesStatsEventArgument() override = default;

    int type() const override { return 6; }

    ULONG staged;
    ULONG unstaged;
};
