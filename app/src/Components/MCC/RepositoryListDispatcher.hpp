#pragma once

#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/OnDoubleClickEntryDispatcher.hpp"

namespace Components::MCC {

// The repository list's owner: the list's entries and its add and remove
// buttons; OnCleanup runs when the list is cleaned up (its window closes),
// before the toolkit's own cleanup.
class RepositoryListDispatcher : public virtual ActionDispatcherRoot,
                                 public virtual OnActiveEntryDispatcher,
                                 public virtual OnDoubleClickEntryDispatcher {
public:
    virtual ULONG OnAddPressed() = 0;
    virtual ULONG OnRemovePressed() = 0;
    virtual ULONG OnCleanup() = 0;

protected:
    ~RepositoryListDispatcher() = default;
};

}  // namespace Components::MCC
