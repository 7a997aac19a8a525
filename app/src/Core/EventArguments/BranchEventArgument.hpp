#pragma once

#include <string>

#include "Core/EventArguments/EventArgument.hpp"

// The current local branch and its upstream; both empty without a repository.
class BranchEventArgument : public EventArgument {
public:
    BranchEventArgument(const std::string& localBranch, const std::string& remoteBranch)
        : localBranch(localBranch), remoteBranch(remoteBranch)
    {
    }
    ~BranchEventArgument() override = default;

    int type() const override { return 5; }

    std::string localBranch;
    std::string remoteBranch;
};
