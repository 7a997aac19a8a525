#pragma once

#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/OnDoubleClickEntryDispatcher.hpp"

namespace Components::MCC {

// A file list's owner: the active entry and a double click on an entry.
class FileListDispatcher : public OnActiveEntryDispatcher, public OnDoubleClickEntryDispatcher {
protected:
    ~FileListDispatcher() = default;
};

}  // namespace Components::MCC
