#pragma once

#include <string>

#include <exec/types.h>

#include "Core/EventArguments/EventArgument.hpp"
#include "Git/FileStatus.hpp"

// A file of a commit chosen in the history's file list.
class GitLogFileEventArgument : public EventArgument {
public:
    GitLogFileEventArgument(const std::string& path, const ULONG& status, const std::string& commit)
        : path(path), status(status), commit(commit)
    {
    }
    GitLogFileEventArgument(const std::string& path, const Git::FileStatus& status, const std::string& commit)
        : GitLogFileEventArgument(path, static_cast<ULONG>(status), commit)
    {
    }
    ~GitLogFileEventArgument() override = default;

    int type() const override { return 3; }

    std::string path;
    ULONG status;        // a Git::FileStatus value
    std::string commit;  // the commit's hash
};
