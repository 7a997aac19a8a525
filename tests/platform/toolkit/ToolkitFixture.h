#pragma once

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/errors.h>
#include "support/MuiMasterOpen.hpp"

// Every test ends with an empty protocol-error list unless it took the
// errors it provoked with expectError.
class ToolkitTest : public ::testing::Test {
protected:
    MuiMasterOpen muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }

    static IPTR get(Object *obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }
};
