#pragma once

#include <exec/types.h>

namespace Components::MCC {

// Receives the actions of a custom-class object: the object keeps a pointer
// to it and the class's dispatcher calls these operations. Each result goes
// back to the toolkit as the method's result. The operations have no
// arguments; a component that needs nothing keeps the defaults.
class ActionDispatcherRoot {
public:
    virtual ULONG OnClick() { return 0; }
    virtual ULONG OnActiveEntry() { return 0; }
    virtual ULONG OnTimer() { return 0; }
    virtual ULONG OnDoubleClickEntry() { return 0; }

protected:
    ActionDispatcherRoot() = default;
    ActionDispatcherRoot(const ActionDispatcherRoot&) = default;
    ActionDispatcherRoot& operator=(const ActionDispatcherRoot&) = default;
    ~ActionDispatcherRoot() = default;
};

}  // namespace Components::MCC
