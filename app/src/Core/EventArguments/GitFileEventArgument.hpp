#pragma once

#include <string>

#include <exec/types.h>

#include "Core/EventArguments/EventArgument.hpp"
#include "Git/FileStatus.hpp"

// A file chosen in the changes list.
class GitFileEventArgument : public EventArgument {
public:
    GitFileEventArgument(const std::string& path, bool flag, const ULONG& status)
        : path(path), flag(flag), status(status)
    {
    }
    GitFileEventArgument(const std::string& path, bool flag, const Git::FileStatus& status)
        : GitFileEventArgument(path, flag, static_cast<ULONG>(status))
    {
    }
    ~GitFileEventArgument() override = default;

    int type() const override { return 2; }

    std::string path;  // relative to the repository
    bool flag;         // the row's staged flag; false for untracked files
    ULONG status;      // a Git::FileStatus value
};
