// The driver's raw keys: single events and typed text, to the window's
// active field when it takes the key as a person's key, else through the
// window's event handler nodes, and what none eats to the window's
// keyboard control.

#include <devices/inputevent.h>
#include <standin/driver.h>

#include <utility>
#include <vector>

#include "desktop/FieldEdit.h"
#include "desktop/KeyboardControl.h"
#include "keymap/Keymap.h"
#include "mui/DriverChecks.h"
#include "mui/EventHandlers.h"
#include "mui/Toolkit.h"

namespace sim {

using namespace detail;

namespace {

// UTF-8 to Latin-1; false for text that is not UTF-8 or goes beyond U+00FF.
bool toLatin1(const std::string &text, std::string &out, std::string &why)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if ((lead & 0xe0) == 0xc0 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) {
            const unsigned value = ((lead & 0x1fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3fu);
            if (value >= 0x80 && value <= 0xff) {
                out += static_cast<char>(value);
                ++i;
                continue;
            }
        }
        why = "the text is not UTF-8 within Latin-1 at byte " + std::to_string(i);
        return false;
    }
    return true;
}

// One raw key where a person's key goes.
void sendRawKey(Object *window, UWORD code, UWORD qualifier)
{
    if (!desktop::rawKeyToField(window, code, qualifier) && !deliverRawKey(window, code, qualifier)) {
        desktop::rawKeyToControl(window, code, qualifier);
    }
}

}  // namespace

Result Driver::key(Object *window, UWORD code, UWORD qualifier)
{
    if (Result r = checkInputWindow(window); !r) {
        return r;
    }
    sendRawKey(window, code, qualifier);
    return Result::done();
}

Result Driver::keys(Object *window, const std::string &text)
{
    if (Result r = checkInputWindow(window); !r) {
        return r;
    }
    std::string latin1;
    std::string why;
    if (!toLatin1(text, latin1, why)) {
        return Result::refused(why);
    }
    std::vector<std::pair<UWORD, UWORD>> strokes;
    for (char c : latin1) {
        const unsigned char byte = c == '\n' ? '\r' : static_cast<unsigned char>(c);
        UWORD code = 0;
        UWORD qualifier = 0;
        if (!standin::keymap::keyForByte(byte, code, qualifier)) {
            return Result::refused("no key types the byte " + std::to_string(byte));
        }
        strokes.emplace_back(code, static_cast<UWORD>(qualifier | IEQUALIFIER_RELATIVEMOUSE));
    }
    for (const auto &[code, qualifier] : strokes) {
        // A handler may close the window or put the application to sleep.
        if (!checkInputWindow(window)) {
            return Result::refused("the window stopped taking keys");
        }
        const UWORD up = static_cast<UWORD>(code | IECODE_UP_PREFIX);
        sendRawKey(window, code, qualifier);
        sendRawKey(window, up, qualifier);
    }
    return Result::done();
}

}  // namespace sim
