#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/WindowIds.hpp"
#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/PictureChecks.hpp"
#include "support/ScreenPicture.hpp"
#include "support/SettledWindow.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"

// The program's windows on the screen under a window manager look as the
// toolkit's attributes ask: image buttons show their whole pictures, a
// check mark's label stands beside it, a path keeps its end in view, field
// labels draw no frame, an unknown host shows no logo and the About window
// shows its colour.
namespace {

class DesktopLooks : public DesktopProgramTest {
protected:
    void SetUp() override
    {
        DesktopProgramTest::SetUp();
        std::filesystem::copy(imagesDrawer(), std::filesystem::path(world.programDir.path()) / "images",
                              std::filesystem::copy_options::recursive);
    }

    std::string ready() const { return "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n"; }

    // The window of that title once the window manager has placed it and
    // the boxes show it there, with its objects.
    WindowBoxes settledWindow(const DesktopRun& run, const WindowManager& wm, const std::string& title) const
    {
        ScreenBoxes boxes = boxesWhen(run, [&](const ScreenBoxes& b) {
            const ScreenBox* w = b.window(title);
            return w && w->xid != 0 && shownWhereManaged(b, x, wm, w->xid);
        });
        WindowBoxes found;
        const ScreenBox* w = boxes.window(title);
        if (!w) {
            ADD_FAILURE() << "no window " << title << "\n" << boxesText();
            return found;
        }
        found.window = *w;
        for (const ScreenBox& box : boxes.all) {
            if (box.kind == "object" && box.xid == w->xid) found.objects.push_back(box);
        }
        return found;
    }

    // The whole screen as it is now, kept beside the test programs.
    std::string screenNow(const std::string& name) const
    {
        const std::string path = std::string(QUILLMERE_TEST_BINARY_DIR) + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
        return x.screenshot(path) ? "the screen then: " + path + "\n" : "no picture of the screen\n";
    }

    // Whether the screen shows what the condition asks of it, within the time.
    bool screenShows(const std::function<bool(const sim::Picture&)>& holds) const
    {
        return waitUntil(
            [&] {
                const sim::Picture screen = screenPicture(x);
                return !screen.empty() && holds(screen);
            },
            desktopwaits::StepMs);
    }
};

TEST_F(DesktopLooks, WindowsShowWhatTheirAttributesAsk)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());

    // The status bar's gear and the output log's Clear and Save buttons
    // show their whole pictures inside their frames.
    const WindowBoxes main = settledWindow(run, wm, MainTitle);
    const ScreenBox* gear = nullptr;
    std::vector<ScreenBox> logButtons;
    for (const ScreenBox& box : main.objects) {
        if (box.fields.size() > 1 && box.fields.at(1) != "0" &&
            std::stoul(box.fields.at(1), nullptr, 16) == WindowIds::StatusBarBottomPanelButton.id)
            gear = &box;
        if (box.fields.at(0) == "Image.mui+") logButtons.push_back(box);
    }
    ASSERT_NE(gear, nullptr) << boxesText();
    ASSERT_EQ(logButtons.size(), 3u) << boxesText();
    EXPECT_TRUE(screenShows([&](const sim::Picture& screen) {
        int whole = 0;
        for (const ScreenBox& box : logButtons) {
            whole += showsWhole(screen, box, imageFile("common/trash.16x16.png")) ||
                     showsWhole(screen, box, imageFile("common/download.16x16.png"));
        }
        return whole == 2 && showsWhole(screen, *gear, imageFile("common/gear.12x12.png"));
    })) << screenNow("main");

    // Stash All Files: the check mark's label right beside it.
    ASSERT_TRUE(chooseMenu(run, "Changes", "Stash All Files...")) << boxesText();
    const WindowBoxes stashAll = settledWindow(run, wm, "Stash All Files...");
    const ScreenBox* untracked = stashAll.object("Include untracked");
    ASSERT_NE(untracked, nullptr) << boxesText();
    const ScreenBox* mark = stashAll.leftOf(*untracked, "Image.mui");
    ASSERT_NE(mark, nullptr) << boxesText();
    EXPECT_LE(untracked->x - (mark->x + mark->width), 6);
    EXPECT_LT(untracked->width, 150);

    // Create New: the repository's final path, wider than its room, keeps
    // its end (the drawer that will be made) in view.
    ASSERT_TRUE(chooseMenu(run, "Quillmere", "Create New Repository...")) << boxesText();
    static_cast<void>(settledWindow(run, wm, "Create new repository..."));
    const std::string name = std::string(70, 'a') + "-MWMWMW";
    ASSERT_TRUE(x.type(name));
    ASSERT_FALSE(boxesWhen(run, [&](const ScreenBoxes& b) {
                     for (const ScreenBox& box : b.all) {
                         if (box.kind == "object" && box.text().ends_with(name)) return true;
                     }
                     return false;
                 }).empty())
        << "the name was not typed\n" << boxesText() << screenNow("typed");
    const WindowBoxes create = settledWindow(run, wm, "Create new repository...");
    const ScreenBox* finalPath = nullptr;
    for (const ScreenBox& box : create.objects) {
        if (box.text().ends_with(name) && box.fields.at(0) == "Text.mui") finalPath = &box;
    }
    ASSERT_NE(finalPath, nullptr) << boxesText();
    EXPECT_TRUE(screenShows([&](const sim::Picture& screen) { return showsItsEnd(screen, *finalPath); }))
        << screenNow("create");

    // Clone: its field labels draw no frame, and with no URL yet the host's
    // logo shows nothing.
    ASSERT_TRUE(chooseMenu(run, "Quillmere", "Clone Repository...")) << boxesText();
    const WindowBoxes clone = settledWindow(run, wm, "Clone repository...");
    std::vector<ScreenBox> labels;
    for (const char* text : {"Repository URL", "Local path", "Repository final path"}) {
        ASSERT_NE(clone.object(text), nullptr) << text << "\n" << boxesText();
        labels.push_back(*clone.object(text));
    }
    const ScreenBox* logo = nullptr;
    for (const ScreenBox& box : clone.objects) {
        if (box.fields.at(0) == "Image.mui" && box.width == 64) logo = &box;
    }
    ASSERT_NE(logo, nullptr) << boxesText();
    EXPECT_TRUE(screenShows([&](const sim::Picture& screen) {
        int framed = 0;
        for (const ScreenBox& label : labels) framed += framePixels(screen, label);
        // The labels' text is on the screen: the window is drawn.
        return framed == 0 && drawnPixels(screen, *logo) == 0 && darkPixels(screen, labels[0].x, labels[0].y,
                                                                            labels[0].width, labels[0].height) > 20;
    })) << screenNow("clone");

    // About: the colour of its background.
    ASSERT_TRUE(chooseMenu(run, "Quillmere", "About...")) << boxesText();
    const WindowBoxes about = settledWindow(run, wm, "About...");
    const int cornerX = about.window.x + 6;
    const int cornerY = about.window.y + about.window.height - 6;
    EXPECT_TRUE(screenShows([&](const sim::Picture& screen) {
        return (screen.at(cornerX, cornerY) & 0xffffff) == 0xf0ba33u;
    })) << screenNow("about");

    ASSERT_TRUE(x.sendCloseRequest(main.window.xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
}

}  // namespace
