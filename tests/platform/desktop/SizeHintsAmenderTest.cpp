// Every WM_NORMAL_HINTS write on a connection the amender watches leaves
// with the window's maximum in it, wherever Xlib's output buffer breaks:
// a hints request cut by a full buffer after any of its words, and one in
// a buffer that starts in the middle of a long request (the rest of an
// 80 KB property). The requests around them go out as they were made.
// Read on the wire: a flush hook of the test's, run after the amender's,
// keeps every byte the connection sends.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include "desktop/gtk/SizeHintsAmender.h"
#include "support/XServer.hpp"

#undef min
#undef max

namespace {

constexpr long kGrowWidth = 1000;
constexpr long kGrowHeight = 0;
constexpr std::size_t kHintWords = 18;
constexpr std::size_t kHintsBytes = sizeof(xChangePropertyReq) + kHintWords * 4;

std::string &wire()
{
    static std::string bytes;
    return bytes;
}

void recordFlush(Display *, XExtCodes *, const char *data, long length)
{
    wire().append(data, static_cast<std::size_t>(length));
}

unsigned long amendedWindow = 0;

bool growthOf(Display *, unsigned long window, long &growWidth, long &growHeight)
{
    growWidth = kGrowWidth;
    growHeight = kGrowHeight;
    return window == amendedWindow;
}

struct HintsSeen {
    unsigned long window;
    std::vector<std::uint32_t> words;
};

// The ChangeProperty requests of WM_NORMAL_HINTS in the bytes sent, and
// whether the stream held whole requests to its end.
bool hintsOnTheWire(std::vector<HintsSeen> &seen)
{
    const std::string &bytes = wire();
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        std::uint16_t words16 = 0;
        std::memcpy(&words16, bytes.data() + at + 2, 2);
        std::size_t length = words16 * 4u;
        if (length == 0) {  // BIG-REQUESTS: 32 bits follow
            std::uint32_t words32 = 0;
            std::memcpy(&words32, bytes.data() + at + 4, 4);
            length = words32 * 4u;
        }
        if (length == 0 || at + length > bytes.size()) {
            return false;
        }
        xChangePropertyReq header {};
        if (length == kHintsBytes) {
            std::memcpy(&header, bytes.data() + at, sizeof header);
        }
        if (length == kHintsBytes && header.reqType == X_ChangeProperty && header.property == XA_WM_NORMAL_HINTS) {
            HintsSeen hints {header.window, std::vector<std::uint32_t>(kHintWords)};
            std::memcpy(hints.words.data(), bytes.data() + at + sizeof header, kHintWords * 4);
            seen.push_back(hints);
        }
        at += length;
    }
    return at == bytes.size();
}

TEST(SizeHintsAmender, EveryHintsWriteLeavesWithItsMaximumWhereverTheBufferBreaks)
{
    XServer x(320, 240);
    ASSERT_TRUE(x.running()) << x.failure();
    Display *display = XOpenDisplay(x.display().c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 100, 50, 0, 0, 0);
    const Window other = XCreateSimpleWindow(display, root, 0, 0, 100, 50, 0, 0, 0);
    amendedWindow = window;
    const Atom filler = XInternAtom(display, "QUILLMERE_FILLER", False);
    XSync(display, False);

    // The test's hook first: the amender's, added later, runs before it.
    XExtCodes *codes = XAddExtension(display);
    ASSERT_NE(codes, nullptr);
    wire().clear();
    XESetBeforeFlush(display, codes->extension, recordFlush);
    sim::desktop::xlib::amendSizeHints(display, growthOf);

    XSizeHints hints {};
    hints.flags = PMinSize | PBaseSize;
    hints.min_width = 100;
    hints.min_height = 50;
    const std::size_t bufferSize = static_cast<std::size_t>(display->bufmax - display->buffer);
    const std::size_t header = sizeof(xChangePropertyReq);
    std::vector<long> data(bufferSize / 4 + 20000, 0x51);  // longs: Xlib sends format 32 from them
    std::size_t writes = 0;
    // A hints request the buffer ends inside, after each of its words
    // (all 18 is the buffer full to its end): a property before it fills
    // the buffer up to there.
    for (std::size_t cut = 0; cut <= kHintWords; ++cut) {
        XFlush(display);
        const std::size_t fill = bufferSize - header - cut * 4 - header;
        XChangeProperty(display, other, filler, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(fill / 4));
        ASSERT_EQ(static_cast<std::size_t>(display->bufptr - display->buffer), header + fill);
        XSetWMNormalHints(display, window, &hints);
        ++writes;
    }
    // Hints after an 80 KB property, whose rest starts the buffer they are
    // in, at several places.
    for (int extra = 0; extra < 7; ++extra) {
        XChangeProperty(display, other, filler, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(data.data()), 20000 + extra * 37);
        XSetWMNormalHints(display, window, &hints);
        ++writes;
        // Another window's hints are left as they were.
        XSetWMNormalHints(display, other, &hints);
    }
    XSync(display, False);

    std::vector<HintsSeen> seen;
    ASSERT_TRUE(hintsOnTheWire(seen)) << "the recorded stream holds whole requests";
    std::size_t amended = 0;
    for (const HintsSeen &h : seen) {
        SCOPED_TRACE(amended);
        if (h.window != window) {
            EXPECT_EQ(h.words[0] & PMaxSize, 0u) << "another window's hints untouched";
            continue;
        }
        ++amended;
        EXPECT_EQ(h.words[0], static_cast<std::uint32_t>(PMinSize | PBaseSize | PMaxSize));
        EXPECT_EQ(h.words[5], 100u);
        EXPECT_EQ(h.words[6], 50u);
        EXPECT_EQ(h.words[7], static_cast<std::uint32_t>(100 + kGrowWidth));
        EXPECT_EQ(h.words[8], static_cast<std::uint32_t>(50 + kGrowHeight));
    }
    EXPECT_EQ(amended, writes);

    // The server holds the maximum, and the property around them as written.
    XSizeHints stored {};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &stored, &supplied));
    EXPECT_TRUE(stored.flags & PMaxSize);
    EXPECT_EQ(stored.max_width, 100 + kGrowWidth);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *value = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, other, filler, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                                 &after, &value),
              Success);
    EXPECT_EQ(count, 20000u + 6 * 37);
    bool same = value != nullptr;
    for (unsigned long i = 0; same && i < count; ++i) {
        same = reinterpret_cast<const long *>(value)[i] == 0x51;
    }
    EXPECT_TRUE(same);
    XFree(value);

    sim::desktop::xlib::stopAmendingSizeHints(display);
    XCloseDisplay(display);
}

}  // namespace
