#pragma once

// Holds muimaster.library (version 20) open in the process-wide base
// MUIMasterBase for its lifetime. Exactly one is made, before any MUI object.
class MuiMasterBaseScope {
public:
    MuiMasterBaseScope();
    ~MuiMasterBaseScope();
    MuiMasterBaseScope(const MuiMasterBaseScope&) = delete;
    MuiMasterBaseScope& operator=(const MuiMasterBaseScope&) = delete;
};
