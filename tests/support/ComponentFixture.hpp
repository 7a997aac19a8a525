#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/dos.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>
#include <standin/openurl.h>

#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "support/TemporaryDirectory.hpp"

// Components are tested the way a user meets them: inside one window of an
// application, opened in the toolkit's direct mode, driven through the
// driver and read through the inspector.
//
// Each test gets its own program directory (PROGDIR:) with an empty
// settings drawer, so the settings and the repository list are made afresh
// on first use; openurl only records; muimaster.library is open from before
// the first object until after the teardown, as in the program. A test ends
// with the tree disposed, the custom classes deleted and no protocol error it
// did not announce with sim::expectError.
class ComponentFixture : public ::testing::Test {
protected:
    ComponentFixture()
    {
        standin::setProgramDirectory(programDirectory.path());
        programDirectory.makeDirectory("settings");
        standin::openurl::recordOnly();
        muiMaster.emplace();
        sim::clearErrors();
    }

    ~ComponentFixture() override
    {
        dispose();
        muiMaster.reset();
    }

    void TearDown() override
    {
        dispose();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Puts the objects into a new group, window and application and opens
    // the window. Call once per test.
    void show(std::initializer_list<Object*> objects) { show(std::vector<Object*>(objects), {}); }

    // As above; the extra windows (closed) join the application too, as the
    // program's own windows do.
    void show(const std::vector<Object*>& objects, const std::vector<Object*>& extraWindows)
    {
        group = MUI_NewObject(MUIC_Group, TAG_DONE);
        for (Object* object : objects) {
            DoMethod(group, MUIM_Family_AddTail, object);
        }
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group, TAG_DONE);
        std::vector<TagItem> tags{{MUIA_Application_Window, reinterpret_cast<IPTR>(window)}};
        for (Object* extra : extraWindows) {
            tags.push_back({MUIA_Application_Window, reinterpret_cast<IPTR>(extra)});
        }
        tags.push_back({TAG_DONE, 0});
        app = MUI_NewObjectA(MUIC_Application, tags.data());
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        ASSERT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    }

    // An object that is never shown; disposed at the end of the test.
    void keep(Object* object) { looseObjects.push_back(object); }

    // A file below the test's program directory, as a host path.
    std::string programFile(const std::string& relative) const { return programDirectory.file(relative); }

    sim::Driver driver;
    sim::Inspector inspector;
    Object* group = nullptr;
    Object* window = nullptr;
    Object* app = nullptr;

private:
    void dispose()
    {
        if (app != nullptr) {
            SetAttrs(window, MUIA_Window_Open, FALSE, TAG_DONE);
            MUI_DisposeObject(app);
            app = nullptr;
            window = nullptr;
            group = nullptr;
        }
        for (Object* loose : looseObjects) {
            MUI_DisposeObject(loose);
        }
        looseObjects.clear();
        MUI::CustomClassManagerCore::instance().clear();
    }

    TemporaryDirectory programDirectory;
    std::vector<Object*> looseObjects;
    std::optional<MuiMasterBaseScope> muiMaster;
};
