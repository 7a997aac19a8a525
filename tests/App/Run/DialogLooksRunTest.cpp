#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <standin/renderer.h>

#include "support/PictureChecks.hpp"
#include "support/ProgramWorld.hpp"
#include "support/ScreenBoxes.hpp"
#include "support/TemporaryDirectory.hpp"

// What the program's windows look like in the pictures and boxes of a
// headless run: image buttons show their whole pictures, field labels no
// frame, check marks' labels stand beside them, a path keeps its end in
// view, an unknown host shows no logo, and the About window its colour.
namespace dialog_looks {

// A repository name longer than Create New's window is wide, ending in
// letters wide enough to tell its end from an ellipsis.
const std::string LongName = std::string(70, 'a') + "-MWMWMW";

class DialogLooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.git.init();
        world.git.commitFiles({{"beds.txt", "west bed: lettuce\n"}}, "first");
        world.git.write("beds.txt", "west bed: spinach\n");
        world.useRepository();
        // The pictures the program shows, in its drawer as installed.
        std::filesystem::copy(imagesDrawer(), std::filesystem::path(world.programDir.path()) / "images",
                              std::filesystem::copy_options::recursive);
    }

    void expectCleanRun(const sim::ProgramResult& run) const
    {
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
        EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    }

    // The picture of the n-th open window (0: the main window).
    sim::Picture pictureOf(size_t n) const
    {
        const std::string name = n == 0 ? "looks.png" : "looks-" + std::to_string(n + 1) + ".png";
        return sim::readPicture(scratch.file(name));
    }

    ProgramWorld world;
    TemporaryDirectory scratch;
};

TEST_F(DialogLooks, WindowsShowWhatTheirAttributesAsk)
{
    const std::string script = "wait \"beds.txt\"\n"
                               "menu \"Quillmere\" \"Create New Repository...\"\n"
                               // Laid out as shown before a person types.
                               "boxes \"" + scratch.file("created") + "\"\n"
                               "type \"Name\" \"" + LongName + "\"\n"
                               "menu \"Changes\" \"Stash All Files...\"\n"
                               "menu \"Quillmere\" \"Clone Repository...\"\n"
                               "menu \"Settings\" \"Quillmere...\"\n"
                               "tab \"Status Bar\"\n"
                               "menu \"Quillmere\" \"About...\"\n"
                               "boxes \"" +
                               scratch.file("looks") + "\"\npicture \"" + scratch.file("looks.png") + "\"\n";
    expectCleanRun(world.run(script));

    const std::vector<WindowBoxes> windows = byWindow(ScreenBoxes::read(scratch.file("looks")));
    ASSERT_EQ(windows.size(), 6u);
    const auto window = [&windows](const std::string& title) -> size_t {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i].window.text() == title) return i;
        }
        ADD_FAILURE() << "no window " << title;
        return 0;
    };

    // The output log's buttons and the status bar's gear, each a picture
    // of a fixed size in a button's frame, are that size inside the frame
    // and show their whole pictures (a disabled one shows it greyed).
    const sim::Picture main = pictureOf(0);
    int logButtons = 0;
    int whole = 0;
    for (const ScreenBox& box : windows[0].objects) {
        if (box.fields.at(0) != "Image.mui+") continue;
        ++logButtons;
        EXPECT_GE(box.width, 16 + 8);
        EXPECT_GE(box.height, 16 + 4);
        whole += showsWhole(main, box, imageFile("common/trash.16x16.png")) ||
                 showsWhole(main, box, imageFile("common/download.16x16.png"));
    }
    EXPECT_EQ(logButtons, 3);
    EXPECT_EQ(whole, 2) << "Clear and Save";
    const ScreenBox* gear = nullptr;
    for (const ScreenBox& box : windows[0].objects) {
        if (box.fields.at(0) == "Image.mui" && box.fields.at(1) != "0" && box.width < 40) gear = &box;
    }
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(showsWhole(main, *gear, imageFile("common/gear.12x12.png")));

    // Stash All Files: the label right beside its check mark.
    const WindowBoxes& stashAll = windows[window("Stash All Files...")];
    const ScreenBox* untracked = stashAll.object("Include untracked");
    ASSERT_NE(untracked, nullptr);
    const ScreenBox* mark = stashAll.leftOf(*untracked, "Image.mui");
    ASSERT_NE(mark, nullptr);
    EXPECT_LE(untracked->x - (mark->x + mark->width), 6);
    EXPECT_LT(untracked->width, 150);

    // Create New: the repository's final path, wider than its room, keeps
    // its end (the drawer that will be made) in view.
    const size_t createAt = window("Create new repository...");
    const ScreenBox* label = windows[createAt].object("Repository final path");
    ASSERT_NE(label, nullptr);
    const ScreenBox* finalPath = nullptr;
    for (const ScreenBox& box : windows[createAt].objects) {
        if (box.text().ends_with(LongName)) finalPath = &box;
    }
    ASSERT_NE(finalPath, nullptr);
    EXPECT_TRUE(showsItsEnd(pictureOf(createAt), *finalPath));

    // Clone: the field labels draw no frame, and an empty URL shows no logo.
    const size_t cloneAt = window("Clone repository...");
    const sim::Picture clone = pictureOf(cloneAt);
    for (const char* text : {"Repository URL", "Local path", "Repository final path"}) {
        const ScreenBox* label = windows[cloneAt].object(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(framePixels(clone, *label), 0) << text;
    }
    int logos = 0;
    for (const ScreenBox& box : windows[cloneAt].objects) {
        if (box.fields.at(0) != "Image.mui" || box.width != 64) continue;
        ++logos;
        EXPECT_EQ(drawnPixels(clone, box), 0) << "the unknown host's logo";
    }
    EXPECT_EQ(logos, 1);

    // Settings' Status Bar tab: its rows of check marks and labels are
    // centred in the window.
    const WindowBoxes& settings = windows[window("Quillmere Settings...")];
    const ScreenBox* first = settings.object("Repository name");
    const ScreenBox* widest = settings.object("Repository branch name");
    ASSERT_TRUE(first && widest);
    const ScreenBox* firstMark = settings.leftOf(*first, "Image.mui");
    ASSERT_NE(firstMark, nullptr);
    // The rows' text ends where the widest label's text ends.
    const sim::Picture settingsPicture = pictureOf(window("Quillmere Settings..."));
    int inkEnd = widest->x;
    for (int x = widest->x; x < widest->x + widest->width; ++x) {
        if (darkPixels(settingsPicture, x, widest->y, 1, widest->height) > 0) inkEnd = x + 1;
    }
    const int leftGap = firstMark->x - settings.window.x;
    const int rightGap = settings.window.x + settings.window.width - inkEnd;
    EXPECT_LE(std::abs(leftGap - rightGap), 12) << leftGap << " left, " << rightGap << " right";

    // About: its background colour.
    const size_t aboutAt = window("About...");
    const sim::Picture about = pictureOf(aboutAt);
    const ScreenBox& aboutBox = windows[aboutAt].window;
    const uint32_t corner = about.at(aboutBox.x + 6, aboutBox.y + aboutBox.height - 6) & 0xffffff;
    EXPECT_EQ(corner, 0xf0ba33u) << std::hex << corner;
}

}  // namespace dialog_looks
