/*
 * Sets up a googletest fixture that puts MUI objects into an open window and reads their
 * attributes back. open() hangs a test's children under a root group, a window and an application,
 * and TearDown disposes of that tree from the application down. A test that does not call open()
 * disposes of its objects itself. stringList() and entries() build a list and read it back, and
 * need nothing from the fixture.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>
#include "support/MuiMasterOpen.hpp"

// An application with one open window whose root group holds the objects a
// test gives, so the driver can reach them. Every test ends with an empty
// protocol-error list unless it took the errors it provoked.
class GadgetTest : public ::testing::Test {
protected:
    MuiMasterOpen muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    void TearDown() override
    {
        if (app) {
            SetAttrs(window, MUIA_Window_Open, FALSE);
            MUI_DisposeObject(app);
        }
        // Checked after the disposal, so errors raised while the tree is taken down count too.
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // The children belong to the tree from here on: a test must not dispose of one itself unless
    // it removes it from the tree first.
    void open(const std::vector<Object *> &children)
    {
        root = MUI_NewObject(MUIC_Group);
        for (Object *child : children) {
            DoMethod(root, MUIM_Family_AddTail, child);
        }
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        ASSERT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        ASSERT_EQ(get(window, MUIA_Window_Open), 1u);
    }

    static IPTR get(Object *obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }
    // Goes through ULONG to drop the upper half of a 64-bit IPTR, so 0xFFFFFFFF reads as -1.
    static LONG getLong(Object *obj, ULONG attr) { return static_cast<LONG>(static_cast<ULONG>(get(obj, attr))); }
    static std::string text(Object *obj, ULONG attr)
    {
        const char *t = reinterpret_cast<const char *>(get(obj, attr));
        return t ? t : "";
    }

    // Records every notified value of (obj, attr).
    struct Recorder {
        std::vector<LONG> values;
        struct Hook hook {};
    };
    static IPTR recordValue(struct Hook *hook, APTR, APTR msg)
    {
        static_cast<Recorder *>(hook->h_Data)->values.push_back(
            static_cast<LONG>(static_cast<ULONG>(*static_cast<IPTR *>(msg))));
        return 0;
    }
    // The hook sits inside r and points back at it, so r must neither move nor go away while
    // notifications can still arrive. The 3 counts the arguments from MUIM_CallHook on.
    void watch(Object *obj, ULONG attr, Recorder &r)
    {
        r.hook = {{}, HookEntry, recordValue, &r};
        DoMethod(obj, MUIM_Notify, attr, MUIV_EveryTime, obj, 3, MUIM_CallHook, &r.hook, MUIV_TriggerValue);
    }

    Object *app = nullptr;
    Object *window = nullptr;
    Object *root = nullptr;
    sim::Driver driver;
    sim::Inspector inspector;
};

// A list whose entries are copied texts.
inline Object *stringList(std::vector<const char *> texts, ULONG extraTag = TAG_IGNORE, IPTR extraValue = 0)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, extraTag, extraValue);
    for (const char *t : texts) {
        DoMethod(list, MUIM_List_InsertSingle, t, MUIV_List_Insert_Bottom);
    }
    return list;
}

inline std::vector<std::string> entries(Object *list)
{
    std::vector<std::string> out;
    // Ends at the first index that yields NULL, so an empty list gives an empty vector.
    for (LONG i = 0;; ++i) {
        APTR entry = nullptr;
        DoMethod(list, MUIM_List_GetEntry, i, &entry);
        if (!entry) {
            return out;
        }
        out.emplace_back(static_cast<const char *>(entry));
    }
}
