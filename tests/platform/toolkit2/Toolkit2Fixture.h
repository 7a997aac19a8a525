#pragma once

#include <functional>
#include <memory>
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

// Every test ends with an empty protocol-error list unless it took the
// errors it provoked with expectError.
class Toolkit2Test : public ::testing::Test {
protected:
    MuiMasterOpen muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    void TearDown() override
    {
        for (Object* app : apps) {
            MUI_DisposeObject(app);
        }
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    static IPTR get(Object* obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }

    // An application (disposed at teardown) with one window around root.
    Object* appWith(Object* root, Object** window = nullptr, Object* strip = nullptr)
    {
        Object* win = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root, MUIA_Window_ID, 0x54455354);
        Object* app = strip ? MUI_NewObject(MUIC_Application, MUIA_Application_Window, win,
                                            MUIA_Application_Menustrip, strip)
                            : MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
        apps.push_back(app);
        if (window) {
            *window = win;
        }
        return app;
    }

    static Object* button(const char* label) { return MUI_MakeObject(MUIO_Button, label); }

    sim::Driver driver;
    sim::Inspector inspector;
    std::vector<Object*> apps;
};

// A custom class that logs the set-up protocol of its objects by name
// (MUIA_UserData picks the name from `names`).
struct ProtocolSpy {
    static inline std::vector<std::string> log;
    static inline std::vector<std::string> names;
    // Whether _app() still answered when the object's own cleanup ran.
    static inline std::vector<bool> appDuringCleanup;

    static std::string name(Object* obj)
    {
        IPTR ud = 0;
        GetAttr(MUIA_UserData, obj, &ud);
        return ud < names.size() ? names[ud] : "?";
    }

    static IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
    {
        switch (msg->MethodID) {
        case MUIM_Setup:
            log.push_back("setup " + name(obj));
            break;
        case MUIM_Cleanup: {
            const IPTR result = DoSuperMethodA(cl, obj, msg);
            log.push_back("cleanup " + name(obj));
            appDuringCleanup.push_back(_app(obj) != nullptr);
            return result;
        }
        case MUIM_Show:
            log.push_back("show " + name(obj));
            break;
        case MUIM_Hide:
            log.push_back("hide " + name(obj));
            break;
        case MUIM_GoActive:
            log.push_back("active " + name(obj));
            break;
        case MUIM_GoInactive:
            log.push_back("inactive " + name(obj));
            break;
        default:
            break;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};
