// Requesters on the desktop worked by keys, under a window manager: each
// of the program's gadget rows opens with no gadget active, so Return and
// Space leave it open; Tab draws the highlight frame round the first
// gadget and Return then answers with it; a gadget's underlined key
// answers with that gadget, and a key two gadgets share moves the frame
// between them without answering.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/desktop.h>
#include <standin/errors.h>
#include <standin/program.h>
#include <standin/renderer.h>

#include "desktop/Desktop.h"

#include "support/DesktopWaits.hpp"
#include "support/ScreenPicture.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"
#include "support/XServer.hpp"

namespace {

// Where the highlight frame (26, 89, 217) shows inside a window's box on
// the screen: its pixels' bounding box, empty when none show.
struct FrameSeen {
    int count = 0;
    int left = 0, right = 0;
};

FrameSeen frameIn(const sim::Picture& screen, int x0, int y0, int width, int height)
{
    FrameSeen seen;
    seen.left = x0 + width;
    seen.right = x0;
    for (int y = std::max(0, y0); y < std::min(screen.height, y0 + height); ++y) {
        for (int x = std::max(0, x0); x < std::min(screen.width, x0 + width); ++x) {
            const uint32_t p = screen.at(x, y);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (std::abs(r - 26) < 12 && std::abs(g - 89) < 12 && std::abs(b - 217) < 12) {
                ++seen.count;
                seen.left = std::min(seen.left, x);
                seen.right = std::max(seen.right, x);
            }
        }
    }
    return seen;
}

class RequesterKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.running()) << x.failure();
        setenv("DISPLAY", x.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : sim::desktopRunSettings()) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        formerMode = standin::desktop::mode();
        standin::desktop::setMode(standin::desktop::Mode::Display);
        ASSERT_TRUE(standin::desktop::startIfWanted(false));
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        sim::clearErrors();
        app = MUI_NewObject(MUIC_Application, TAG_DONE);
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override
    {
        if (app) {
            MUI_DisposeObject(app);
        }
        CloseLibrary(muiBase);
        standin::desktop::stop();
        standin::desktop::setMode(formerMode);
    }

    // The requester's X window once it is mapped, placed by the window
    // manager and has the keyboard focus; 0 when it did not come.
    unsigned long shownRequester(const std::string& title) const
    {
        unsigned long xid = 0;
        const bool shown = waitUntil(
            [&] {
                const auto found = wm.windowsNamed(title);
                xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
                return xid != 0 && x.focusWithin(xid);
            },
            desktopwaits::StepMs);
        return shown && wm.caughtUp() ? xid : 0;
    }

    // The frame within the window as the screen shows it now.
    FrameSeen frameNow(unsigned long xid) const
    {
        int left = 0, top = 0, width = 0, height = 0;
        if (!wm.position(xid, left, top) || !wm.size(xid, width, height)) return {};
        const sim::Picture screen = screenPicture(x);
        if (screen.empty()) return {};
        return frameIn(screen, left, top, width, height);
    }

    // Opens the requester and runs `person` beside it, then the answer.
    // A requester the person left open is closed by Escape.
    LONG request(const std::string& title, const std::string& gadgets,
                 const std::function<void(const std::atomic<bool>&)>& person)
    {
        std::atomic<bool> answered {false};
        std::thread beside([&] {
            person(answered);
            if (!waitUntil([&] { return answered.load(); }, desktopwaits::StepMs)) x.key("Escape");
        });
        IPTR params[] = {0};
        const LONG answer = MUI_RequestA(app, nullptr, 0, title.c_str(), gadgets.c_str(), "Sure?", params);
        answered = true;
        beside.join();
        return answer;
    }

    XServer x {800, 600};
    WindowManager wm {x};
    standin::desktop::Mode formerMode = standin::desktop::Mode::Automatic;
    TemporaryDirectory dir;
    struct Library* muiBase = nullptr;
    Object* app = nullptr;
};

// Every gadget row the program's requesters show.
const std::vector<std::string> ProgramGadgetRows = {
    "_Ok",
    "_Yes|_No",
    "_Remove|_Cancel",
    "_Apply|_Cancel",
    "_Pop|_Cancel",
    "_Drop|_Cancel",
    "_Delete|_Cancel",
    "_Overwrite|_Cancel",
    "_Discard Changes|_Cancel",
    "_Check Again|_Remove|_Cancel",
    "_Reload|_Append",
    "Discard All 3 Files|Discard 2 Tracked File(s)|_Cancel",
    "_Discard All 3 Files|_Cancel",
    "_Delete Files|_Cancel",
};

TEST_F(RequesterKeysTest, ReturnAndSpaceAnswerNothingUntilTabFramesTheFirstGadget)
{
    ASSERT_TRUE(wm.running()) << wm.failure();
    for (size_t i = 0; i < ProgramGadgetRows.size(); ++i) {
        const std::string& row = ProgramGadgetRows[i];
        SCOPED_TRACE(row);
        const std::string title = "Requester " + std::to_string(i);
        const bool single = row.find('|') == std::string::npos;
        std::string seen;
        const LONG answer = request(title, row, [&](const std::atomic<bool>& answered) {
            const unsigned long xid = shownRequester(title);
            if (!xid) {
                seen = "the requester did not show";
                return;
            }
            if (frameNow(xid).count != 0) seen += "a frame at the opening; ";
            // Return and Space first: the Tab after them frames the first
            // gadget only if they left the requester open.
            x.xdotool({"key", "Return", "space", "KP_Enter", "Tab"});
            FrameSeen frame;
            int width = 0, height = 0;
            wm.size(xid, width, height);
            int left = 0, top = 0;
            wm.position(xid, left, top);
            const bool framed = waitUntil(
                [&] {
                    frame = frameNow(xid);
                    return frame.count > 20 || answered;
                },
                desktopwaits::StepMs);
            if (!framed || answered) {
                seen += "no frame after Tab";
            } else if (!single && frame.right > left + width / 2 + 4) {
                seen += "the frame is not round the first gadget";
            }
            x.key("Return");
        });
        EXPECT_EQ(seen, "");
        EXPECT_EQ(answer, single ? 0 : 1) << "Return answers with the framed gadget";
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(RequesterKeysTest, AGadgetsUnderlinedKeyAnswersWithIt)
{
    ASSERT_TRUE(wm.running()) << wm.failure();
    struct Case {
        std::string gadgets;
        std::vector<std::string> keys;
        LONG answer;
    };
    const std::vector<Case> cases = {
        {"_Discard Changes|_Cancel", {"d"}, 1},
        {"_Discard Changes|_Cancel", {"C"}, 0},
        {"_Delete|_Cancel", {"alt+d"}, 1},
        {"_Yes|_No", {"n"}, 0},
        // Keys no gadget has do nothing; the last one answers.
        {"_Remove|_Cancel", {"x", "Return", "r"}, 1},
        // Two gadgets share "c": each press moves the frame on, Return
        // answers with the framed one.
        {"_Check Again|_Remove|_Cancel", {"c", "c", "Return"}, 0},
        {"_Check Again|_Remove|_Cancel", {"c", "Return"}, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.gadgets + " by " + std::to_string(c.keys.size()) + " keys, the first " + c.keys.front());
        const std::string title = "Keyed " + std::to_string(i);
        std::string seen;
        const LONG answer = request(title, c.gadgets, [&](const std::atomic<bool>&) {
            if (!shownRequester(title)) {
                seen = "the requester did not show";
                return;
            }
            std::vector<std::string> words = {"key"};
            words.insert(words.end(), c.keys.begin(), c.keys.end());
            x.xdotool(words);
        });
        EXPECT_EQ(seen, "");
        EXPECT_EQ(answer, c.answer);
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
