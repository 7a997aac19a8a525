#pragma once

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include "MUI/Core/MuiMasterBaseScope.hpp"

// Every test ends with an empty protocol-error list. open() puts objects in
// an open window of an application, so that the driver can reach them; the
// application owns them from then on.
class WrapperTest : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    void TearDown() override
    {
        if (app) {
            SetAttrs(window, MUIA_Window_Open, FALSE);
            MUI_DisposeObject(app);
        }
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    template <typename... O>
    void open(O... objects)
    {
        Object* root = MUI_NewObject(MUIC_Group);
        (DoMethod(root, MUIM_Family_AddTail, objects), ...);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        ASSERT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
    }

    static IPTR word(Object* obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }

    Object* app = nullptr;
    Object* window = nullptr;
    sim::Driver driver;
};
