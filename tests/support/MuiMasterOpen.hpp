#pragma once

// muimaster.library opened for a stand-in test's lifetime, as a program has
// it open before its first toolkit call and until after its last: the
// stand-in records every toolkit call without it as a protocol error.

#include <exec/libraries.h>
#include <proto/exec.h>
#include <proto/muimaster.h>

class MuiMasterOpen {
public:
    MuiMasterOpen() : base_(OpenLibrary(MUIMASTER_NAME, 20)) {}
    ~MuiMasterOpen()
    {
        if (base_ != nullptr) {
            CloseLibrary(base_);
        }
    }
    MuiMasterOpen(const MuiMasterOpen&) = delete;
    MuiMasterOpen& operator=(const MuiMasterOpen&) = delete;

private:
    struct Library* base_;
};
