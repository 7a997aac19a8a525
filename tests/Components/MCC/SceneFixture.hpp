#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "MUI/ApplicationBuilder.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Window.hpp"
#include "MUI/WindowBuilder.hpp"

// An application with one window whose root group holds the objects under
// test, as a user would see them. Declare it after the components that
// dispatch its objects' actions, so that it is disposed first.
class Scene {
public:
    explicit Scene(std::initializer_list<Object*> children) : Scene(makeWindow(children)) {}
    explicit Scene(const MUI::Window& window)
        : window(window), application(MUI::ApplicationBuilder().tagWindow(window).object().object())
    {
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Object* app() const { return application.object(); }
    Object* win() const { return window.object(); }
    void open() { window.Open(); }
    void close() { window.Close(); }

private:
    static MUI::Window makeWindow(std::initializer_list<Object*> children)
    {
        MUI::GroupBuilder group;
        for (Object* child : children) {
            group.tagChild(child);
        }
        return MUI::WindowBuilder().tagRootObject(group.object()).object();
    }

    MUI::Window window;
    MUI::ObjectScope application;
};

// Every test ends with no protocol error it did not expect, and with the
// custom classes deleted (their objects are gone with the scene).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { sim::clearErrors(); }
    void TearDown() override
    {
        MUI::CustomClassManagerCore::instance().clear();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    static IPTR word(Object* obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }

    sim::Driver driver;
    sim::Inspector inspector;
};
