#include "desktop/gtk/SizeHintsAmender.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

// Xlibint.h defines these as macros.
#undef min
#undef max

namespace sim::desktop::xlib {

namespace {

constexpr std::size_t kHintWords = 18;  // WM_SIZE_HINTS on the wire
constexpr std::size_t kHeaderBytes = sizeof(xChangePropertyReq);
constexpr std::size_t kRequestBytes = kHeaderBytes + kHintWords * 4;
constexpr std::size_t kFlagsWord = 0, kMinWord = 5, kMaxWord = 7;
constexpr std::size_t npos = static_cast<std::size_t>(-1);

long maximumOf(long minimum, long growth)
{
    return std::min(minimum + growth, 32767L);
}

// One hints request's data words, taken in the order they go out, each
// amended as it passes: the flags decide (a minimum and no maximum yet),
// the minimum comes before the maximum it gives.
struct HintsInFlight {
    long growWidth = 0;
    long growHeight = 0;
    std::size_t next = 0;  // the next data word to pass
    bool amend = false;
    CARD32 minimum[2] = {0, 0};

    bool done() const { return next >= kHintWords; }

    // Amends the words at `bytes` (whole words, the request's from `next`
    // on); returns how many bytes it took.
    std::size_t pass(unsigned char *bytes, std::size_t length)
    {
        std::size_t used = 0;
        for (; !done() && used + 4 <= length; used += 4, ++next) {
            CARD32 word = 0;
            std::memcpy(&word, bytes + used, sizeof word);
            if (next == kFlagsWord) {
                amend = (word & PMinSize) && !(word & PMaxSize);
                if (amend) {
                    word |= PMaxSize;
                }
            } else if (next == kMinWord || next == kMinWord + 1) {
                minimum[next - kMinWord] = word;
            } else if (amend && (next == kMaxWord || next == kMaxWord + 1)) {
                const bool wide = next == kMaxWord;
                word = static_cast<CARD32>(maximumOf(static_cast<long>(minimum[wide ? 0 : 1]),
                                                     wide ? growWidth : growHeight));
            }
            std::memcpy(bytes + used, &word, sizeof word);
        }
        return used;
    }
};

struct Connection {
    GrowthLookup lookup = nullptr;
    int (*previousAfter)(Display *) = nullptr;
    bool inFlight = false;  // a hints request sent in part, its rest to come
    HintsInFlight hints;
};

std::map<Display *, Connection> &connections()
{
    static auto *all = new std::map<Display *, Connection>;
    return *all;
}

Connection *connectionOf(Display *display)
{
    auto &all = connections();
    const auto it = all.find(display);
    return it == all.end() ? nullptr : &it->second;
}

// The hints request whose header starts at `request` (whole in the
// buffer), for a window the lookup names; false for any other request.
bool startHints(Display *display, const Connection &c, const unsigned char *request, HintsInFlight &hints)
{
    xChangePropertyReq header {};
    std::memcpy(&header, request, sizeof header);
    if (header.reqType != X_ChangeProperty || header.length != kRequestBytes / 4 || header.mode != PropModeReplace ||
        header.property != XA_WM_NORMAL_HINTS || header.type != XA_WM_SIZE_HINTS || header.format != 32 ||
        header.nUnits != kHintWords) {
        return false;
    }
    long growWidth = 0;
    long growHeight = 0;
    if (!c.lookup || !c.lookup(display, header.window, growWidth, growHeight)) {
        return false;
    }
    hints = HintsInFlight {};
    hints.growWidth = std::max(0L, growWidth);
    hints.growHeight = std::max(0L, growHeight);
    return true;
}

// Where the last request made starts, in the `size` bytes of Xlib's buffer;
// npos when it is not there (Xlib points elsewhere once it sent it).
std::size_t lastRequestAt(const Display *display, std::size_t size)
{
    const auto request = reinterpret_cast<std::uintptr_t>(display->last_req);
    const auto buffer = reinterpret_cast<std::uintptr_t>(display->buffer);
    return request >= buffer && request - buffer < size ? request - buffer : npos;
}

// Amends the hints request at `at`, whole in the buffer's `size` bytes.
void amendWhole(Display *display, const Connection &c, std::size_t at, std::size_t size)
{
    if (at == npos || at + kRequestBytes > size) {
        return;
    }
    auto *request = reinterpret_cast<unsigned char *>(display->buffer) + at;
    HintsInFlight hints;
    if (startHints(display, c, request, hints)) {
        hints.pass(request + kHeaderBytes, kRequestBytes - kHeaderBytes);
    }
}

// The request just made, while it waits whole in the output buffer.
int afterRequest(Display *display)
{
    Connection *c = connectionOf(display);
    if (!c) {
        return 0;
    }
    const auto size = static_cast<std::size_t>(display->bufptr - display->buffer);
    amendWhole(display, *c, lastRequestAt(display, size), size);
    return c->previousAfter ? c->previousAfter(display) : 0;
}

// Xlib sends its buffer: the rest of a hints request sent in part before
// starts it; a hints request the buffer ends inside has its words so far
// amended, the rest waits for the next.
void beforeFlush(Display *display, XExtCodes *, const char *data, long length)
{
    Connection *c = connectionOf(display);
    if (!c || data != display->buffer || length <= 0) {
        return;
    }
    auto *bytes = reinterpret_cast<unsigned char *>(display->buffer);
    const auto size = static_cast<std::size_t>(length);
    if (c->inFlight) {
        c->hints.pass(bytes, size);
        c->inFlight = !c->hints.done();
    }
    const std::size_t at = lastRequestAt(display, size);
    if (at == npos || at + kHeaderBytes > size) {
        return;
    }
    if (at + kRequestBytes <= size) {
        amendWhole(display, *c, at, size);  // one the after-function did not see
        return;
    }
    // The buffer ends inside the last request.
    HintsInFlight hints;
    if (!startHints(display, *c, bytes + at, hints)) {
        return;
    }
    const std::size_t present = size - at - kHeaderBytes;
    if (present % 4 != 0) {
        return;  // Xlib cuts between whole words; anything else is left alone
    }
    hints.pass(bytes + at + kHeaderBytes, present);
    c->hints = hints;
    c->inFlight = true;
}

}  // namespace

void amendSizeHints(Display *display, GrowthLookup lookup)
{
    if (Connection *c = connectionOf(display)) {
        c->lookup = lookup;
        return;
    }
    XExtCodes *codes = XAddExtension(display);
    if (!codes) {
        return;
    }
    Connection &c = connections()[display];
    c.lookup = lookup;
    XESetBeforeFlush(display, codes->extension, beforeFlush);
    c.previousAfter = XSetAfterFunction(display, afterRequest);
}

void stopAmendingSizeHints(Display *display)
{
    Connection *c = connectionOf(display);
    if (!c) {
        return;
    }
    // The flush hook stays with the connection; without its record it does
    // nothing. An after-function put in place since is left there.
    int (*const current)(Display *) = XSetAfterFunction(display, c->previousAfter);
    if (current != afterRequest) {
        XSetAfterFunction(display, current);
    }
    connections().erase(display);
}

}  // namespace sim::desktop::xlib
