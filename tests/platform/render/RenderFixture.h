#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

// The program's toolkit calls are made with muimaster.library open, and
// so are the tests'. An application with one window whose root group (vertical unless told,
// no spacing unless told) holds the objects a test gives. The window opens
// at once; the protocol-error list must be empty at the end unless a test
// took the errors it provoked.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::clearErrors();
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        ASSERT_NE(muiBase, nullptr);
    }
    void TearDown() override
    {
        if (app) {
            SetAttrs(window, MUIA_Window_Open, FALSE);
            MUI_DisposeObject(app);
        }
        CloseLibrary(muiBase);
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    Object *open(const std::vector<Object *> &children, bool horiz = false, LONG spacing = 0)
    {
        root = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, horiz, MUIA_Group_Spacing, spacing);
        for (Object *child : children) {
            DoMethod(root, MUIM_Family_AddTail, child);
        }
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        EXPECT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        EXPECT_EQ(get(window, MUIA_Window_Open), 1u);
        return root;
    }

    // Makes the root's box exactly width by height.
    void rootSize(LONG width, LONG height)
    {
        ASSERT_TRUE(renderer.resize(window, width + 2 * margin, height + 2 * margin));
        const sim::Box b = inspector.box(root);
        ASSERT_EQ(b.width, width);
        ASSERT_EQ(b.height, height);
    }

    static IPTR get(Object *obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }
    static LONG getLong(Object *obj, ULONG attr) { return static_cast<LONG>(static_cast<ULONG>(get(obj, attr))); }

    static Object *rect(LONG weight = 100)
    {
        return MUI_NewObject(MUIC_Rectangle, MUIA_Weight, weight);
    }

    static Object *textList(int count, const char *format = nullptr)
    {
        Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                     MUIA_List_DestructHook, MUIV_List_DestructHook_String, format ? MUIA_List_Format : TAG_IGNORE,
                                     format);
        for (int i = 0; i < count; ++i) {
            const std::string t = "Row " + std::to_string(i);
            DoMethod(list, MUIM_List_InsertSingle, t.c_str(), MUIV_List_Insert_Bottom);
        }
        return list;
    }

    struct Library *muiBase = nullptr;
    const LONG margin = 4;  // between the window's edge and its root
    Object *app = nullptr;
    Object *window = nullptr;
    Object *root = nullptr;
    sim::Driver driver;
    sim::Inspector inspector;
    sim::Renderer renderer;
};
