#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <standin/renderer.h>

#include "support/ProgramWorld.hpp"
#include "support/ScreenBoxes.hpp"
#include "support/SourcePath.hpp"
#include "support/TemporaryDirectory.hpp"

// What the program's windows look like in the pictures and boxes of a
// headless run: image buttons show their whole pictures, field labels no
// frame, check marks' labels stand beside them, an unknown host shows no
// logo, and the About window its colour.
namespace dialog_looks {

std::filesystem::path imagesDrawer()
{
    return sourceFile(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data" / "images";
}

std::string imageFile(const std::string& name)
{
    return (imagesDrawer() / name).string();
}

// The boxes of one window: its own line and the objects listed after it.
struct WindowBoxes {
    ScreenBox window;
    std::vector<ScreenBox> objects;

    const ScreenBox* object(const std::string& text) const
    {
        for (const ScreenBox& box : objects) {
            if (box.text() == text) return &box;
        }
        return nullptr;
    }
    // The nearest object of the class left of the box, on its row.
    const ScreenBox* leftOf(const ScreenBox& of, const std::string& className) const
    {
        const ScreenBox* found = nullptr;
        for (const ScreenBox& box : objects) {
            if (box.fields.at(0).rfind(className, 0) == 0 && box.x + box.width <= of.x && box.y < of.centreY() &&
                box.y + box.height > of.centreY() && (!found || box.x > found->x))
                found = &box;
        }
        return found;
    }
};

std::vector<WindowBoxes> byWindow(const ScreenBoxes& boxes)
{
    std::vector<WindowBoxes> windows;
    for (const ScreenBox& box : boxes.all) {
        if (box.kind == "window") {
            windows.push_back(WindowBoxes{box, {}});
        } else if (box.kind == "object" && !windows.empty()) {
            windows.back().objects.push_back(box);
        }
    }
    return windows;
}

bool nearGrey(uint32_t px)
{
    const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
    return std::abs(r - 217) <= 3 && std::abs(g - 217) <= 3 && std::abs(b - 217) <= 3;
}

// Whether every opaque pixel of the picture file shows, at one place within
// the box, as the file has it.
bool showsWhole(const sim::Picture& pic, const ScreenBox& box, const std::string& file)
{
    const sim::Picture source = sim::readPicture(file);
    if (source.empty()) return false;
    for (int oy = box.y; oy + source.height <= box.y + box.height; ++oy) {
        for (int ox = box.x; ox + source.width <= box.x + box.width; ++ox) {
            bool all = true;
            for (int y = 0; y < source.height && all; ++y) {
                for (int x = 0; x < source.width && all; ++x) {
                    const uint32_t want = source.at(x, y);
                    all = (want >> 24) != 0xff || (pic.at(ox + x, oy + y) & 0xffffff) == (want & 0xffffff);
                }
            }
            if (all) return true;
        }
    }
    return false;
}

int darkPixels(const sim::Picture& pic, int left, int top, int width, int height)
{
    int n = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const uint32_t px = pic.at(x, y);
            n += ((px >> 16) & 0xff) < 100 && ((px >> 8) & 0xff) < 100 && (px & 0xff) < 100;
        }
    }
    return n;
}

// The pixels of the box's outer ring that are not the window's grey.
int framePixels(const sim::Picture& pic, const ScreenBox& b)
{
    int n = 0;
    for (int x = b.x; x < b.x + b.width; ++x) {
        n += !nearGrey(pic.at(x, b.y)) + !nearGrey(pic.at(x, b.y + b.height - 1));
    }
    for (int y = b.y; y < b.y + b.height; ++y) {
        n += !nearGrey(pic.at(b.x, y)) + !nearGrey(pic.at(b.x + b.width - 1, y));
    }
    return n;
}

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
                               "menu \"Changes\" \"Stash All Files...\"\n"
                               "menu \"Quillmere\" \"Clone Repository...\"\n"
                               "menu \"Settings\" \"Quillmere...\"\n"
                               "tab \"Status Bar\"\n"
                               "menu \"Quillmere\" \"About...\"\n"
                               "boxes \"" +
                               scratch.file("looks") + "\"\npicture \"" + scratch.file("looks.png") + "\"\n";
    expectCleanRun(world.run(script));

    const std::vector<WindowBoxes> windows = byWindow(ScreenBoxes::read(scratch.file("looks")));
    ASSERT_EQ(windows.size(), 5u);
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
        int drawn = 0;
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) drawn += !nearGrey(clone.at(x, y));
        }
        EXPECT_EQ(drawn, 0) << "the unknown host's logo";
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
