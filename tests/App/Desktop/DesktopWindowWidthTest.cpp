#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/ScreenBoxes.hpp"
#include "support/SettledWindow.hpp"
#include "support/WindowManager.hpp"

// The main window under a window manager keeps the size it was given while
// what it shows changes: fetches, pulls, commits and pushes change the tool
// bar's counters and subtitles and the log's lines, branches with long
// names the tool bar's and the status bar's branch and the Commit button.
namespace {

class DesktopWindowWidth : public DesktopProgramTest {
protected:
    std::string ready() const { return "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n"; }

    // The number a tool bar button's counter shows beside its title, or ""
    // when it shows none: a text of digits inside the button's row, right
    // of its title.
    static std::string counterOf(const ScreenBoxes& boxes, const std::string& title)
    {
        const ScreenBox* label = boxes.object(title);
        if (!label) return "";
        for (const ScreenBox& box : boxes.all) {
            const std::string& text = box.text();
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (box.kind == "object" && digits && box.x > label->x && box.x < label->x + 120 &&
                box.y < label->y + label->height && box.y + box.height > label->y - 20)
                return text;
        }
        return "";
    }

    std::string head(const std::string& ref) const { return world.git.git({"rev-parse", ref}); }
};

TEST_F(DesktopWindowWidth, TheMainWindowKeepsItsSizeThroughTwentyOperations)
{
    GitFixture& git = world.git;
    const std::string remote = git.makeBareRemote("remote.git");
    git.git({"push", "-q", "-u", "origin", "main"});
    // Another clone moves the remote on.
    const std::string other = git.hostPath("other");
    git.gitRun({"clone", "-q", remote, other});
    const auto inOther = [&git, &other](const std::vector<std::string>& arguments) {
        const GitFixture::Run result = git.gitRun(arguments, "", other);
        ASSERT_EQ(result.code, 0) << result.err;
    };

    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), ready());
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.object("Commit to main") != nullptr; });
    ASSERT_FALSE(boxes.empty()) << boxesText();
    const unsigned long main = boxes.window(MainTitle)->xid;
    boxes = boxesWhen(run, [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, main); });
    int width = 0, height = 0;
    ASSERT_TRUE(wm.size(main, width, height));

    // Clicks the object showing the text once the window lies where the
    // window manager has it, then waits until the boxes hold the condition.
    const auto clickThenWait = [&](const std::string& text, const std::function<bool(const ScreenBoxes&)>& done) {
        const ScreenBoxes now =
            boxesWhen(run, [&](const ScreenBoxes& b) { return b.object(text) && shownWhereManaged(b, x, wm, main); });
        const ScreenBox* target = now.object(text);
        ASSERT_NE(target, nullptr) << text << "\n" << boxesText();
        ASSERT_TRUE(x.click(target->centreX(), target->centreY()));
        ASSERT_FALSE(boxesWhen(run, done).empty()) << "after " << text << "\n" << boxesText();
    };
    // The window's size as the window manager has it, and as the program
    // lays it out, are the ones it had at the start.
    int operations = 0;
    const auto expectSteady = [&](const std::string& after) {
        ++operations;
        const ScreenBoxes now = boxesWhen(run, [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, main); });
        int w = 0, h = 0;
        ASSERT_TRUE(wm.size(main, w, h));
        EXPECT_EQ(w, width) << "after " << after;
        EXPECT_EQ(h, height) << "after " << after;
        ASSERT_NE(now.window(MainTitle), nullptr) << boxesText();
        EXPECT_EQ(now.window(MainTitle)->width, width) << "after " << after;
    };

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string n = std::to_string(round);
        inOther({"pull", "-q", "--ff-only"});
        for (const char* part : {"a", "b"}) {
            inOther({"-c", "user.name=Other", "-c", "user.email=other@example.test", "commit", "-q", "--allow-empty",
                     "-m", "remote work " + n + part + " with a long subject line that runs on"});
        }
        inOther({"push", "-q", "origin", "HEAD:main"});
        clickThenWait("Fetch origin", [&](const ScreenBoxes& b) { return counterOf(b, "Pull") == "2"; });
        expectSteady("fetch");

        clickThenWait("Pull", [&](const ScreenBoxes& b) {
            return counterOf(b, "Pull").empty() && head("main") == head("origin/main");
        });
        expectSteady("pull");

        git.write("beds.txt", "west bed: spinach " + n + "\n");
        git.commitAll("local work " + n + " on the beds, written at some length");
        clickThenWait("Refresh", [&](const ScreenBoxes& b) { return counterOf(b, "Push") == "1"; });
        expectSteady("commit");

        clickThenWait("Push", [&](const ScreenBoxes& b) {
            return counterOf(b, "Push").empty() && head("main") == head("origin/main");
        });
        expectSteady("push");

        // A branch with a long name, and back.
        const std::string branch = "feature/a-branch-name-that-runs-on-and-on-for-quite-a-while-" + n;
        git.git({"checkout", "-q", "-b", branch});
        clickThenWait("Refresh", [&](const ScreenBoxes& b) { return b.object("Commit to " + branch) != nullptr; });
        expectSteady("switching to " + branch);
        git.git({"checkout", "-q", "main"});
        clickThenWait("Refresh", [&](const ScreenBoxes& b) { return b.object("Commit to main") != nullptr; });
        expectSteady("switching back to main");
    }
    EXPECT_EQ(operations, 24);

    ASSERT_TRUE(x.sendCloseRequest(main));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.failedChecks.empty()) << result.failedChecks.front();
}

}  // namespace
