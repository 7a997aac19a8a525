#pragma once

#include "Core/EventArguments/EventArgument.hpp"

class Repository;

// An entry of the repository list; the pointer is not owned and stays valid
// while the entry is in the list.
class RepositoryEventArgument : public EventArgument {
public:
    explicit RepositoryEventArgument(const Repository* repository) : repository(repository) {}
    ~RepositoryEventArgument() override = default;

    int type() const override { return 4; }

    const Repository* repository;
};
