#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <standin/openurl.h>

#include "AOS/OpenURLBaseScope.hpp"
#include "Components/Buttons/ImageButton.hpp"
#include "Components/Buttons/ImageButtonA.hpp"
#include "Components/Buttons/ImageButtonB.hpp"
#include "Components/Buttons/ImageButtonC.hpp"
#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LinkButton.hpp"
#include "Components/Buttons/MiddleButton.hpp"
#include "Components/Buttons/RightButton.hpp"
#include "Components/Buttons/UrlOpener.hpp"
#include "Components/WindowIds.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using namespace Components;

// An owner of three image buttons, as the bottom panel is.
class ImageOwner : public ImageButtonAInterface, public ImageButtonBInterface, public ImageButtonCInterface {
public:
    ULONG OnImageButtonAClick() override { return record("A"); }
    ULONG OnImageButtonBClick() override { return record("B"); }
    ULONG OnImageButtonCClick() override { return record("C"); }
    std::vector<std::string> calls;

private:
    ULONG record(const std::string& which)
    {
        calls.push_back(which);
        return 7;
    }
};

// A dialog's bottom row; the left listener throws what it is told to.
class Dialog : public LeftButtonInterface, public MiddleButtonInterface, public RightButtonInterface {
public:
    ULONG OnLeftButtonClick() override
    {
        calls.push_back("left");
        if (failure) {
            failure();
        }
        return 1;
    }
    ULONG OnMiddleButtonClick() override
    {
        calls.push_back("middle");
        return 2;
    }
    ULONG OnRightButtonClick() override
    {
        calls.push_back("right");
        return 3;
    }
    std::vector<std::string> calls;
    std::function<void()> failure;
};

class ClickTargets : public ComponentFixture {
protected:
    void TearDown() override
    {
        Components::setUrlOpener(nullptr);
        standin::openurl::reset();
        ComponentFixture::TearDown();
    }
};

TEST_F(ClickTargets, ImageButtonsCallTheirOwnOperation)
{
    ImageOwner owner;
    ImageButtonA a("PROGDIR:images/a.png", 16, "first", owner);
    ImageButtonB b("PROGDIR:images/b.png", 20, 12, "", owner);
    ImageButtonC c("PROGDIR:images/c.png", 16, "third", owner);
    show({a.object(), b.object(), c.object()});

    ASSERT_TRUE(driver.click(c.object()));
    ASSERT_TRUE(driver.click(a.object()));
    ASSERT_TRUE(driver.click(b.object()));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"C", "A", "B"}));
    ASSERT_TRUE(driver.press(a.object()));
    EXPECT_EQ(owner.calls.size(), 3u);  // a press alone is no click

    EXPECT_EQ(a.root().getShortHelp(), "first");
    EXPECT_EQ(inspector.get(b.object(), MUIA_ShortHelp), 0u);
    EXPECT_EQ(inspector.get(a.object(), MUIA_Weight), 0u);
}

TEST_F(ClickTargets, ImageButtonCarriesItsIdentifierForTheApplication)
{
    const ULONG id = WindowIds::StatusBarBottomPanelButton.id;
    ImageButton marked("PROGDIR:images/panel.png", 16, 16, id, "Show the bottom panel");
    ImageButton plain("PROGDIR:images/other.png", 16, "");
    show({plain.object(), marked.object()});

    EXPECT_EQ(reinterpret_cast<Object*>(DoMethod(app, MUIM_FindUData, id)), marked.object());
    EXPECT_EQ(marked.root().getObjectID(), WindowIds::StatusBarBottomPanelButton);
    EXPECT_EQ(plain.root().getUserData(), 0u);
    // A push button that reports nothing itself: the owner notifies on it.
    EXPECT_TRUE(driver.click(marked.object()));
    EXPECT_EQ(inspector.get(marked.object(), MUIA_Pressed), 0u);
}

TEST_F(ClickTargets, DialogButtonsReachTheirListener)
{
    Dialog dialog;
    LeftButton ok("_Ok", dialog);
    MiddleButton apply("_Apply", dialog);
    RightButton cancel("_Cancel", dialog);
    show({ok.object(), apply.object(), cancel.object()});

    ASSERT_TRUE(driver.click(apply.object()));
    ASSERT_TRUE(driver.click(ok.object()));
    ASSERT_TRUE(driver.click(cancel.object()));
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"middle", "left", "right"}));
    EXPECT_EQ(ok.OnClick(), 1u);
    EXPECT_EQ(cancel.OnClick(), 3u);

    EXPECT_EQ(inspector.get(ok.object(), MUIA_CycleChain), 1u);
    EXPECT_EQ(inspector.get(ok.object(), MUIA_ShortHelp), 0u);
    EXPECT_EQ(inspector.get(ok.object(), MUIA_ControlChar), static_cast<IPTR>('o'));
}

TEST_F(ClickTargets, ClickLogsWhatTheListenerThrowsAndGoesOn)
{
    struct Case {
        std::function<void()> failure;
        std::string logged;
    };
    const std::string signature = "void Click(Hook*, Object*, void**)\n";
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("disk full"); }, signature + "Runtime exception: disk full\n"},
        {[] { throw std::out_of_range("index 9"); }, signature + "Exception: index 9\n"},
        {[] { throw 42; }, signature + "Unknown exception (...)\n"},
    };
    Dialog dialog;
    LeftButton ok("_Ok", dialog);
    show({ok.object()});

    for (const Case& c : cases) {
        dialog.failure = c.failure;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(driver.click(ok.object()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);
    }
    // The button still works afterwards.
    dialog.failure = nullptr;
    EXPECT_TRUE(driver.click(ok.object()));
    EXPECT_EQ(dialog.calls.size(), 4u);
}

TEST_F(ClickTargets, SimpleButtonTextAndShortHelp)
{
    Dialog dialog;
    LeftButton ok("_Save", dialog);
    keep(ok.object());
    EXPECT_EQ(inspector.text(ok.object()), "Save");
    ok.setText("Saved");
    EXPECT_EQ(inspector.text(ok.object()), "Saved");
    MUI::Area(ok.object()).setShortHelp("Store it");
    EXPECT_EQ(ok.root().getShortHelp(), "Store it");
}

TEST_F(ClickTargets, LinkButtonOpensItsAddressThroughTheLibrary)
{
    standin::openurl::recordOnly();
    OpenURLBaseScope openUrl(true);
    ASSERT_TRUE(OpenURLBaseScope::isOpen());
    const std::string address = "https://git-scm.com/docs/gitignore";
    LinkButton link("Learn more", "Open web page with gitignore description", address, 0);
    LinkButton empty("Nowhere", "", "", -1);
    show({link.object(), empty.object()});

    ASSERT_TRUE(driver.click(empty.object()));
    EXPECT_TRUE(standin::openurl::openedAddresses().empty());
    ASSERT_TRUE(driver.click(link.object()));
    EXPECT_EQ(standin::openurl::openedAddresses(), std::vector<std::string>{address});

    EXPECT_EQ(inspector.text(link.object()), "\0338Learn more");
    EXPECT_EQ(inspector.get(link.object(), MUIA_Weight), 0u);
    EXPECT_EQ(inspector.get(empty.object(), MUIA_Weight), 100u);
    link.setText("Read more");
    EXPECT_EQ(inspector.text(link.object()), "Read more");
}

TEST_F(ClickTargets, LinkButtonWithoutLibraryOpensNothing)
{
    standin::openurl::recordOnly();
    LinkButton link("Learn more", "", "https://example.org/", 0);
    show({link.object()});
    ASSERT_FALSE(OpenURLBaseScope::isOpen());
    ASSERT_TRUE(driver.click(link.object()));
    EXPECT_TRUE(standin::openurl::openedAddresses().empty());
}

TEST_F(ClickTargets, LinkButtonUsesTheInstalledOpener)
{
    std::vector<std::string> opened;
    Components::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    LinkButton link("Home", "", "https://example.org/a b?x=\"1\"", -1);
    LinkButton empty("Nowhere", "", "", -1);
    show({link.object(), empty.object()});

    ASSERT_TRUE(driver.click(empty.object()));
    ASSERT_TRUE(driver.click(link.object()));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b?x=\"1\""});
}

}  // namespace
