/*
 * Tests what WindowRoot gives its subclasses: opening and closing, labels, access to the MUI
 * object and the list of windows to hand to an application. The components here dispose nothing
 * themselves; an object belongs to the application it was added to, or else to an ObjectScope in
 * the test. The fixture clears the simulation's error list before each test and expects it to be
 * empty afterwards, so a wrong use of MUI fails a test even when its own checks pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <proto/intuition.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "Components/Root.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/ApplicationBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"

namespace {

// A settings dialog: two labelled string gadgets, and a picker window it
// keeps as its own.
class SettingsWindow final : public Components::WindowRoot {
public:
    // Members are initialised in the order of their declaration, so the label texts and the
    // gadgets must be declared before the window that is built from them. Two columns turn the
    // four children into two rows, each a label and its gadget.
    SettingsWindow()
        : name(MUI::StringBuilder().object()),
          email(MUI::StringBuilder().object()),
          window(MUI::WindowBuilder()
                     .tagRootObject(MUI::GroupBuilder()
                                        .tagColumns(2)
                                        .tagChild(StringLabel(nameLabel))
                                        .tagChild(name)
                                        .tagChild(StringLabel(emailLabel))
                                        .tagChild(email)
                                        .object())
                     .object())
    {
    }

    const MUI::Window& root() const override { return window; }
    // Only notes the object behind the dialog's own window; it does not take over its disposal.
    void keep(Object* picker) { additionalWindows.push_back(picker); }

    const std::string nameLabel = "Name";
    const std::string emailLabel = "E-mail";
    MUI::String name;
    MUI::String email;

private:
    MUI::Window window;
};

// The object returned has no owner yet: each caller must pass it to an application or an
// ObjectScope.
MUI::Window picker()
{
    return MUI::WindowBuilder().tagRootObject(MUI::TextBuilder().object()).object();
}

class TextComponent : public Components::Root<MUI::Text> {
public:
    const MUI::Text& root() const override { return text; }
    MUI::Text text{MUI::TextBuilder().object()};
};

}  // namespace

class WindowRootTest : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    // Runs after the locals of the test are gone, so errors from disposing their objects are
    // caught too.
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }

    sim::Inspector inspector;
    sim::Driver driver;
};

TEST_F(WindowRootTest, OpensClosesAndShowsItsLabels)
{
    SettingsWindow settings;
    // Declared after the dialog and therefore disposed first, while the dialog's members still
    // exist.
    MUI::ObjectScope app(MUI::ApplicationBuilder().tagWindow(settings.root()).object().object());

    settings.Open();
    EXPECT_TRUE(settings.root().isOpen());
    settings.Open();  // again: still open
    EXPECT_TRUE(settings.root().isOpen());
    EXPECT_TRUE(driver.type(settings.name.object(), "Ann"));

    std::vector<std::string> labels;
    for (Object* text : inspector.byClass(settings.object(), MUIC_Text)) {
        labels.push_back(inspector.text(text));
        // A phantom frame is not drawn but takes up its height, which lines the label up with the
        // gadget beside it; weight 0 keeps the label from taking spare width.
        EXPECT_EQ(inspector.get(text, MUIA_Frame), 4u);
        EXPECT_EQ(inspector.get(text, MUIA_FramePhantomHoriz), 1u);
        EXPECT_EQ(inspector.get(text, MUIA_Weight), 0u);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Name", "E-mail"}));

    settings.Close();
    EXPECT_FALSE(settings.root().isOpen());
    settings.Close();
    EXPECT_FALSE(settings.root().isOpen());
}

TEST_F(WindowRootTest, EmptyLabelStillMakesAText)
{
    const std::string empty;
    MUI::ObjectScope label(Components::WindowRoot::StringLabel(empty).object());
    EXPECT_TRUE(MUI::isInstanceOf(label.object(), MUIC_Text));
    EXPECT_EQ(MUI::Text(label.object()).getContents(), "");
}

TEST_F(WindowRootTest, ObjectIsTheRootsObject)
{
    TextComponent component;
    // This text is in no application, so the scope has to dispose it.
    MUI::ObjectScope owner(component.text.object());
    const Components::AbstractRoot& any = component;
    EXPECT_EQ(any.object(), component.text.object());

    SettingsWindow settings;
    MUI::ObjectScope window(settings.root().object());
    EXPECT_EQ(settings.object(), settings.root().object());
}

TEST_F(WindowRootTest, GivesItsOwnWindowFirstThenTheOnesItKeeps)
{
    SettingsWindow settings;
    const MUI::Window first = picker();
    const MUI::Window second = picker();
    settings.keep(first.object());
    settings.keep(second.object());

    const std::vector<Object*> objects = settings.windowObjects();
    // The dialog's own window comes first, the kept ones follow in the order of the keep() calls.
    EXPECT_EQ(objects, (std::vector<Object*>{settings.object(), first.object(), second.object()}));
    // No application took these windows, so each needs a scope of its own.
    MUI::ObjectScope a(settings.object());
    MUI::ObjectScope b(first.object());
    MUI::ObjectScope c(second.object());
}

TEST_F(WindowRootTest, DestroyingTheWindowDisposesNoObject)
{
    auto settings = std::make_unique<SettingsWindow>();
    const MUI::Window kept = picker();
    settings->keep(kept.object());
    MUI::ApplicationBuilder builder;
    // Adds both windows, the dialog's and the kept one, which makes the application their owner.
    for (Object* window : settings->windowObjects()) {
        builder.tagWindow(MUI::Window(window));
    }
    MUI::ObjectScope app(builder.object().object());
    // Fetched now, because the dialog can no longer be asked after the reset.
    Object* own = settings->object();
    settings->Open();

    // Destroys the C++ object while its window is open and the application still lives; both MUI
    // windows must remain in place.
    settings.reset();
    EXPECT_FALSE(inspector.disposed(own));
    EXPECT_FALSE(inspector.disposed(kept.object()));
    EXPECT_EQ(inspector.windows(app.object()).size(), 2u);
}
