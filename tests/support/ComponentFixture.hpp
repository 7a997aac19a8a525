#pragma once

#include <filesystem>
#include <initializer_list>
#include <system_error>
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

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/GitIgnoreFilesManagerCore.hpp"
#include "Core/LicenseFilesManagerCore.hpp"
#include "Core/Repository.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Singleton.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "support/TemporaryDirectory.hpp"

// Components are tested the way a user meets them: inside one window of an
// application, opened in the toolkit's direct mode, driven through the
// driver and read through the inspector.
//
// Each test runs in its own process and gets its own program directory
// (PROGDIR:) with an empty settings drawer, so the settings and the
// repository list are made afresh on their first use. The directory lives
// as long as the process: the repository list, a singleton, saves into it
// at exit. openurl only records; muimaster.library is open from before the
// first object until after the teardown, as in the program.
//
// A test ends with the tree disposed, the custom classes deleted and no
// protocol error it did not announce with sim::expectError. The tree goes
// in TearDown, after the test body's locals: a component whose class calls
// it while its window closes (the repository list's cleanup) must call
// disposeTree() before it goes out of scope.
class ComponentFixture : public ::testing::Test {
protected:
    ComponentFixture()
    {
        standin::setProgramDirectory(programDirectory().path());
        // Each test starts, as in a process of its own, with an empty
        // settings drawer, the default settings, an empty repository list
        // and no templates (a test that writes templates calls
        // rescanTemplates()), and with the clipboard device not yet opened.
        // The program's singletons are gone after every test (a listener
        // drops them), so their first use here reads these drawers.
        std::error_code ignored;
        for (const char* drawer : {"settings", "licences", "git.ignore"}) {
            const std::filesystem::path path = programFile(drawer);
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::create_directory(programFile("settings"), ignored);
        AOS::Exec::ClipboardDeviceScope::closeInstance();
        SettingsManagerCore::instance().Load();
        RepositoryManagerCore::instance().Load();
        standin::openurl::recordOnly();
        standin::openurl::clearCalls();
        muiMaster.emplace();
        sim::clearErrors();
    }

    ~ComponentFixture() override
    {
        disposeTree();
        MUI::CustomClassManagerCore::instance().clear();
        muiMaster.reset();
    }

    void TearDown() override
    {
        disposeTree();
        MUI::CustomClassManagerCore::instance().clear();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Puts the objects into a new group, window and application and opens
    // the window. Once per tree: call disposeTree() before showing another.
    void show(std::initializer_list<Object*> objects) { show(std::vector<Object*>(objects), {}); }

    // As above; the extra windows (closed) join the application too, as the
    // program's own windows do. So do the window registry's windows (built
    // here when nothing built it before), as in the program.
    void show(const std::vector<Object*>& objects, const std::vector<Object*>& extraWindows = {})
    {
        group = MUI_NewObject(MUIC_Group, TAG_DONE);
        for (Object* object : objects) {
            DoMethod(group, MUIM_Family_AddTail, object);
        }
        showWindow(MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group, TAG_DONE), extraWindows);
    }

    // A window the test built (a component's own) in a new application,
    // opened.
    void showWindow(Object* shown, const std::vector<Object*>& extraWindows = {})
    {
        window = shown;
        std::vector<TagItem> tags{{MUIA_Application_Window, reinterpret_cast<IPTR>(window)}};
        for (Object* extra : extraWindows) {
            tags.push_back({MUIA_Application_Window, reinterpret_cast<IPTR>(extra)});
        }
        for (Object* registered : WindowRegistry::instance().windows()) {
            tags.push_back({MUIA_Application_Window, reinterpret_cast<IPTR>(registered)});
        }
        tags.push_back({TAG_DONE, 0});
        app = MUI_NewObjectA(MUIC_Application, tags.data());
        ASSERT_NE(app, nullptr);
        openWindow();
        ASSERT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    }

    void openWindow() const { SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE); }
    void closeWindow() const { SetAttrs(window, MUIA_Window_Open, FALSE, TAG_DONE); }

    // An object that is never shown; disposed with the tree.
    void keep(Object* object) { looseObjects.push_back(object); }

    // Closes the window and disposes the application with everything in it,
    // and the kept objects. The custom classes stay until the teardown.
    void disposeTree()
    {
        if (app != nullptr) {
            closeWindow();
            MUI_DisposeObject(app);
            app = nullptr;
            window = nullptr;
            group = nullptr;
        } else if (WindowRegistry::built()) {
            for (Object* registered : WindowRegistry::instance().windows()) {
                MUI_DisposeObject(registered);
            }
        }
        // The application disposed the registry's windows: the next test
        // builds a new registry.
        WindowRegistry::reset();
        for (Object* loose : looseObjects) {
            MUI_DisposeObject(loose);
        }
        looseObjects.clear();
    }

    // Adds a repository to the list and makes it the current one.
    const Repository& useRepository(const std::string& name, const std::string& path)
    {
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        const Repository* added = repositories.add(Repository(name, path, Repository::Kind::Git));
        repositories.setCurrent(added);
        return repositories.getCurrent();
    }

    // The template drawers read again at their next use, as the program
    // reads them at their first use in a process of its own. Call before
    // any window holds the collections.
    static void rescanTemplates()
    {
        Singleton<LicenseFilesManagerCore>::drop();
        Singleton<GitIgnoreFilesManagerCore>::drop();
    }

    // A file below the program directory, as a host path.
    std::string programFile(const std::string& relative) const { return programDirectory().file(relative); }

    sim::Driver driver;
    sim::Inspector inspector;
    Object* group = nullptr;
    Object* window = nullptr;
    Object* app = nullptr;

    // Made on the fixture's first use, before any singleton reads it, and
    // removed after the singletons are gone (statics end in reverse order).
    static const TemporaryDirectory& programDirectory()
    {
        struct WithSettingsDrawer {
            WithSettingsDrawer() { directory.makeDirectory("settings"); }
            TemporaryDirectory directory;
        };
        static const WithSettingsDrawer program;
        return program.directory;
    }

private:
    std::vector<Object*> looseObjects;
    std::optional<MuiMasterBaseScope> muiMaster;
};
