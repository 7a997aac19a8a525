#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <clib/alib_protos.h>
#include <exec/lists.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "MUI/ApplicationBuilder.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "MUI/ApplicationScope.hpp"
#include "MUI/ApplicationSleepScope.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/WindowScope.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"

namespace {

// Records what reaches an application object, then lets Application.mui act.
struct AppSpy {
    // Static because the dispatcher is a plain function that gets no pointer to the test. It
    // outlives a test, so SetUp empties it.
    static inline std::vector<std::string> log;
    // While this is set, it replaces the application's real window list in OM_GET. It points at a
    // list on a test's stack, so the test has to clear it before returning.
    static inline struct List* fakeWindowList = nullptr;

    // Handles three kinds of message: logged and passed on, answered here, or passed on untouched.
    // Logging comes before DoSuperMethodA, which matters for OM_DISPOSE, as the object is gone
    // once the superclass has handled it.
    static IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
    {
        switch (msg->MethodID) {
        case OM_SET:
            // One OM_SET may carry several tags, so the whole list is walked. Each Sleep tag is
            // logged, nested ones too, not just a change of state.
            for (auto* t = reinterpret_cast<opSet*>(msg)->ops_AttrList; t && t->ti_Tag != TAG_DONE; ++t) {
                if (t->ti_Tag == MUIA_Application_Sleep) {
                    log.push_back(t->ti_Data ? "sleep" : "wake");
                }
            }
            break;
        case OM_GET: {
            auto* get = reinterpret_cast<opGet*>(msg);
            if (get->opg_AttrID == MUIA_Application_WindowList && fakeWindowList) {
                *get->opg_Storage = reinterpret_cast<IPTR>(fakeWindowList);
                // TRUE tells the caller that the attribute was answered. Going on to the
                // superclass would overwrite the storage with the real list.
                return TRUE;
            }
            break;
        }
        case MUIM_Application_Load:
            log.push_back("load");
            break;
        case MUIM_Application_Save:
            log.push_back("save");
            break;
        case OM_DISPOSE:
            log.push_back("dispose");
            break;
        default:
            break;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};

class Applications : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    // The error list is emptied first, so that TearDown judges this test alone.
    void SetUp() override
    {
        sim::clearErrors();
        AppSpy::log.clear();
        AppSpy::fakeWindowList = nullptr;
        spy = MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, 0,
                                    reinterpret_cast<const void*>(AppSpy::dispatcher));
    }
    // Deleting a custom class fails while objects of it exist, so this also catches a spy
    // application that a test forgot to dispose. The errors are read afterwards to include any
    // that the deletion itself raises.
    void TearDown() override
    {
        EXPECT_TRUE(MUI_DeleteCustomClass(spy));
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Identifiers have four characters, which is why shorter names in the tests are padded with a
    // blank, as in "Dlg ".
    static MUI::Window window(const char* id)
    {
        return MUI::WindowBuilder().tagID(AOS::Identifier(id)).tagRootObject(MUI::GroupBuilder().object()).object();
    }
    // Builds the application straight from the spy's class, bypassing ApplicationBuilder. The
    // windows become its children and are disposed with it. An empty vector leaves just TAG_DONE,
    // giving an application without windows.
    Object* spyApp(const std::vector<MUI::Window>& windows)
    {
        std::vector<struct TagItem> tags;
        for (const MUI::Window& w : windows) {
            tags.push_back({MUIA_Application_Window, reinterpret_cast<IPTR>(w.object())});
        }
        tags.push_back({TAG_DONE, 0});
        return NewObjectA(spy->mcc_Class, nullptr, tags.data());
    }

    struct MUI_CustomClass* spy = nullptr;
    sim::Driver driver;
};

// The title and three windows make four tags, so the count includes no terminating TAG_DONE. An
// empty window list must add no tag at all.
TEST_F(Applications, TagWindowsAddsOneTagPerWindowInOrder)
{
    const MUI::Window a = window("AAAA"), b = window("BBBB"), c = window("CCCC");
    MUI::ApplicationBuilder builder;
    builder.tagTitle("Quillmere").tagWindows({a, b, c});
    ASSERT_EQ(builder.getTags().size(), 4u);
    MUI::ApplicationBuilder empty;
    empty.tagWindows({});
    EXPECT_TRUE(empty.getTags().empty());

    MUI::Application app = builder.object();
    const auto windows = app.windows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].object(), a.object());
    EXPECT_EQ(windows[1].object(), b.object());
    EXPECT_EQ(windows[2].object(), c.object());
    EXPECT_EQ(app.getTitle(), "Quillmere");
    MUI_DisposeObject(app.object());
}

TEST_F(Applications, WindowsKeepsOnlyWindowObjects)
{
    const MUI::Window w = window("WWWW");
    Object* app = spyApp({w});
    Object* group = MUI_NewObject(MUIC_Group);
    struct List list;
    NewList(&list);
    for (Object* o : {group, w.object()}) {
        // An Object pointer points behind its header. _OBJECT steps back to that header, whose
        // node is what links objects into an exec list.
        auto* node = reinterpret_cast<struct Node*>(&_OBJECT(o)->o_Node);
        AddTail(&list, node);
    }
    AppSpy::fakeWindowList = &list;
    const auto windows = MUI::Application(app).windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].object(), w.object());
    AppSpy::fakeWindowList = nullptr;
    // The group was never a child of the application, so it needs its own disposal.
    MUI_DisposeObject(group);
    MUI_DisposeObject(app);
}

TEST_F(Applications, TheContextFindsWindowsByIdentifier)
{
    const MUI::Window a = window("Main"), b = window("Sett");
    MUI::ApplicationScope scope(MUI::ApplicationBuilder().tagWindow(a).tagWindow(b).object());
    auto& context = MUI::ApplicationContextCore::instance();
    EXPECT_EQ(context.getApplication().object(), scope.object());
    EXPECT_EQ(context.getWindow(AOS::Identifier("Sett")).object(), b.object());
    // Without an identifier, the context returns the first window added, here "Main".
    EXPECT_EQ(context.getWindow().object(), a.object());
    try {
        context.getWindow(AOS::Identifier("None"));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "MUI::Window MUI::ApplicationContextCore::getWindow(const AOS::Identifier&) undefined window None!");
    }
    // Init finds the application by way of the notifying object, so an object inside a window is
    // enough. The stray group below has no application above it and must be refused.
    context.Init(MUI::Notify(a.getRootObject()));
    EXPECT_EQ(context.getApplication().object(), scope.object());
    Object* stray = MUI_NewObject(MUIC_Group);
    try {
        context.Init(MUI::Notify(stray));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "void MUI::ApplicationContextCore::Init(const MUI::Notify&) getApplicationObject() "
                               "returns null!");
    }
    MUI_DisposeObject(stray);
}

TEST_F(Applications, TheContextWithoutWindowsHasNoFirstWindow)
{
    MUI::ApplicationScope scope(MUI::ApplicationBuilder().object());
    // std::out_of_range is not a std::runtime_error, so a handler written for the unknown
    // identifier case would not catch this one.
    EXPECT_THROW(MUI::ApplicationContextCore::instance().getWindow(), std::out_of_range);
}

TEST_F(Applications, ScopesLoadSaveDisposeAndNestSleep)
{
    {
        MUI::ApplicationScope scope{MUI::Application(spyApp({}))};
        {
            MUI::ApplicationSleepScope outer;
            {
                MUI::ApplicationSleepScope inner;
            }
            // Sleep is counted: two sleeps and one wake leave a depth of one, so the application
            // still sleeps until the outer scope ends.
            EXPECT_TRUE(MUI::ApplicationContextCore::instance().getApplication().isSleeping());
        }
        EXPECT_FALSE(MUI::ApplicationContextCore::instance().getApplication().isSleeping());
    }
    // Checked after the scope has closed, since "save" and "dispose" come from its end. Saving
    // must come first, while the object still exists.
    EXPECT_EQ(AppSpy::log, (std::vector<std::string>{"load", "sleep", "sleep", "wake", "wake", "save", "dispose"}));
    try {
        MUI::ApplicationScope scope{MUI::Application()};
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MUI::ObjectScope::ObjectScope(Object*) nullptr Object!");
    }
}

TEST_F(Applications, AWindowScopeOpensAndClosesOrFails)
{
    MUI::Window w = window("Main");
    MUI::ApplicationScope scope(MUI::ApplicationBuilder().tagWindow(w).object());
    {
        MUI::WindowScope open(w);
        EXPECT_TRUE(w.isOpen());
    }
    EXPECT_FALSE(w.isOpen());

    MUI::Window outside = window("Out ");  // in no application: it cannot open
    try {
        MUI::WindowScope open(outside);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MUI::WindowScope::WindowScope(MUI::Window&), failed to open window!");
    }
    // The failed scope never took effect and the window has no application to dispose it, so the
    // test does.
    MUI_DisposeObject(outside.object());
}

TEST_F(Applications, NotificationsReachTheApplicationAndWindows)
{
    MUI::Window main = window("Main"), dialog = window("Dlg ");
    MUI::Application app = MUI::ApplicationBuilder().tagWindow(main).tagWindow(dialog).object();
    MUI::ApplicationScope scope(app);
    MUI::Notifier(main, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(app).Quit();
    MUI::Notifier(dialog, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(dialog).setOpen(false, true);
    main.Open();
    dialog.Open();
    ASSERT_TRUE(driver.closeWindow(main.object()));
    ASSERT_TRUE(driver.closeWindow(dialog.object()));
    EXPECT_TRUE(main.isOpen());  // the main window only asks to quit
    EXPECT_FALSE(dialog.isOpen());
    // 0xFFFFFFFF is MUIV_Application_ReturnID_Quit, -1 as a ULONG. Taking it here leaves the queue
    // empty, so NewInput below returns 1001 and not the quit.
    EXPECT_EQ(driver.takeReturnIds(app.object()), std::vector<ULONG>{0xFFFFFFFFu});
    app.ReturnID(1001);
    ULONG signals = 0;
    EXPECT_EQ(app.NewInput(&signals), 1001u);
}

}  // namespace
