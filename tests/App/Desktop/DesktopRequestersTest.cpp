// The program's requesters on the desktop, under a window manager, as a
// person meets them: a requester that would throw work away opens with no
// gadget active, so Return and Space at its opening change nothing and
// leave it open; Tab frames its first gadget, and Return then answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <standin/renderer.h>

#include "DesktopProgramTest.hpp"
#include "support/DesktopRun.hpp"
#include "support/ScreenPicture.hpp"
#include "support/SettledWindow.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"

namespace {

class DesktopRequesters : public DesktopProgramTest {
protected:
    // The share of the ring of pixels round the box, `out` pixels outside
    // it, that are the frame's highlight pen (26, 89, 217) in the picture.
    static bool ringFramed(const sim::Picture& picture, int left, int top, int right, int bottom)
    {
        int on = 0, all = 0;
        const auto at = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
            const uint32_t p = picture.at(px, py);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            ++all;
            on += std::abs(r - 26) < 12 && std::abs(g - 89) < 12 && std::abs(b - 217) < 12;
        };
        for (int px = left; px <= right; ++px) {
            at(px, top);
            at(px, bottom);
        }
        for (int py = top + 1; py < bottom; ++py) {
            at(left, py);
            at(right, py);
        }
        return all > 0 && on * 10 >= all * 9;
    }

    // Whether a picture of the screen shows the frame round the label's
    // gadget: some ring of pixels between the label and 16 pixels out.
    bool framedNow(const ScreenBox& label) const
    {
        const sim::Picture picture = screenPicture(x);
        if (picture.empty()) return false;
        for (int out = 1; out <= 16; ++out) {
            for (int outY = 1; outY <= 16; ++outY) {
                if (ringFramed(picture, label.x - out, label.y - outY, label.x + label.width - 1 + out,
                               label.y + label.height - 1 + outY))
                    return true;
            }
        }
        return false;
    }

    std::string status() const { return world.git.git({"status", "--porcelain"}); }
};

// Changes > Discard All Changes with one changed file: Return and Space at
// the opening keep the change and the requester; Tab frames "Discard
// Changes", Return discards.
TEST_F(DesktopRequesters, DiscardAnswersNothingUntilTabPicksAGadget)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    DesktopRun run(x, world.options(), "wait \"beds.txt\"\nboxes \"" + boxesFile() + "\"\n");
    ASSERT_EQ(status(), " M beds.txt\n");
    ASSERT_TRUE(chooseMenu(run, "Changes", "Discard All Changes")) << boxesText();
    ScreenBoxes boxes = boxesWhen(run, [](const ScreenBoxes& b) { return b.widget("Discard Changes"); });
    ASSERT_NE(boxes.widget("Discard Changes"), nullptr) << boxesText();
    const unsigned long dialog = boxes.widget("Discard Changes")->xid;
    boxes = run.waitForBoxes(boxesFile(), [&](const ScreenBoxes& b) {
        return b.widget("Discard Changes") && shownWhereManaged(b, x, wm, dialog) && x.focusWithin(dialog);
    });
    ASSERT_FALSE(boxes.empty()) << boxesText();
    ASSERT_TRUE(wm.caughtUp());
    const ScreenBox first = *boxes.widget("Discard Changes");
    const ScreenBox cancel = *boxes.widget("Cancel");
    EXPECT_FALSE(framedNow(first)) << "a gadget is framed at the opening";

    ASSERT_TRUE(x.xdotool({"key", "Return", "space", "KP_Enter"}));
    // The keys come in order: once Tab has framed the first gadget, the
    // keys before it have been taken.
    ASSERT_TRUE(x.key("Tab"));
    EXPECT_TRUE(waitUntil([&] { return framedNow(first); }, desktopwaits::StepMs))
        << "Tab did not frame the first gadget, or the requester was answered";
    EXPECT_FALSE(framedNow(cancel));
    boxes = boxesWhen(run);
    EXPECT_NE(boxes.widget("Discard Changes"), nullptr) << "the requester was answered\n" << boxesText();
    EXPECT_EQ(status(), " M beds.txt\n") << "the change was discarded";

    ASSERT_TRUE(x.key("Return"));
    EXPECT_TRUE(waitUntil([&] { return status().empty(); }, desktopwaits::StepMs)) << status();
    boxes = boxesWhen(run, [](const ScreenBoxes& b) { return !b.widget("Discard Changes"); });
    ASSERT_FALSE(boxes.empty()) << boxesText();

    ASSERT_TRUE(x.sendCloseRequest(boxes.window(MainTitle)->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

}  // namespace
