#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "MUI/CustomClass/Manager.hpp"

// Components are shown the way a user meets them: inside a group of an open
// window of an application, so that the driver can act on them. The tree is
// disposed and the custom classes deleted at the end of each test, which
// must leave no protocol error.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { sim::clearErrors(); }

    void TearDown() override
    {
        if (app != nullptr) {
            SetAttrs(window, MUIA_Window_Open, FALSE, TAG_DONE);
            MUI_DisposeObject(app);
        }
        for (Object* loose : looseObjects) {
            MUI_DisposeObject(loose);
        }
        MUI::CustomClassManagerCore::instance().clear();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Puts the objects into a new group, window and application and opens
    // the window. Call once per test.
    void show(std::initializer_list<Object*> objects)
    {
        group = MUI_NewObject(MUIC_Group, TAG_DONE);
        for (Object* object : objects) {
            DoMethod(group, MUIM_Family_AddTail, object);
        }
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        ASSERT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    }
    // An object that is never shown; disposed at the end of the test.
    void keep(Object* object) { looseObjects.push_back(object); }

    sim::Driver driver;
    sim::Inspector inspector;
    Object* group = nullptr;
    Object* window = nullptr;
    Object* app = nullptr;

private:
    std::vector<Object*> looseObjects;
};
