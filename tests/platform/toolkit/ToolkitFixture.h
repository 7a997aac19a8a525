#pragma once

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/errors.h>

// Every test ends with an empty protocol-error list unless it took the
// errors it provoked with expectError.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { sim::clearErrors(); }
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }

    static IPTR get(Object *obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }
};
