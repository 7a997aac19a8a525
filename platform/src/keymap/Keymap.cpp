/*
 * Translates raw key codes with qualifiers into bytes, and bytes back into a key press. Both
 * directions use one table of character keys, whose order also numbers the Latin-1 characters
 * typed with Alt, so a change to the table changes both. MapRawKey wraps the forward direction for
 * input events and copies the result into the caller's buffer.
 */
#include "keymap/Keymap.h"

#include <array>
#include <cstring>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <proto/keymap.h>

namespace standin::keymap {

namespace {

struct CharacterKey {
    UWORD code;
    char plain;
    char shifted;
};

// The character keys in the order that numbers their Latin-1 layers.
constexpr std::array<CharacterKey, 48> kKeys{{
    {RAWKEY_SPACE, ' ', ' '},
    {0x00, '`', '~'}, {0x01, '1', '!'}, {0x02, '2', '@'}, {0x03, '3', '#'}, {0x04, '4', '$'},
    {0x05, '5', '%'}, {0x06, '6', '^'}, {0x07, '7', '&'}, {0x08, '8', '*'}, {0x09, '9', '('},
    {0x0a, '0', ')'}, {0x0b, '-', '_'}, {0x0c, '=', '+'}, {0x0d, '\\', '|'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'},
    {0x1a, '[', '{'}, {0x1b, ']', '}'},
    {0x20, 'a', 'A'}, {0x21, 's', 'S'}, {0x22, 'd', 'D'}, {0x23, 'f', 'F'}, {0x24, 'g', 'G'},
    {0x25, 'h', 'H'}, {0x26, 'j', 'J'}, {0x27, 'k', 'K'}, {0x28, 'l', 'L'}, {0x29, ';', ':'},
    {0x2a, '\'', '"'},
    {0x31, 'z', 'Z'}, {0x32, 'x', 'X'}, {0x33, 'c', 'C'}, {0x34, 'v', 'V'}, {0x35, 'b', 'B'},
    {0x36, 'n', 'N'}, {0x37, 'm', 'M'}, {0x38, ',', '<'}, {0x39, '.', '>'}, {0x3a, '/', '?'},
}};

// The 48 keys fill 0xa0 to 0xcf with Alt and 0xd0 to 0xff with Alt and Shift. One key more would
// make the two layers overlap and run past 0xff.
constexpr unsigned char kAltBase = 0xa0;
constexpr unsigned char kAltShiftBase = 0xd0;

int keyIndex(UWORD code)
{
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Keys with fixed bytes come first and ignore the qualifiers. For character keys Alt wins over
// Control, and Control without a control form falls through to the ordinary character, so Control
// with 1 still gives "1".
std::string mapKey(UWORD code, UWORD qualifier)
{
    if (code & IECODE_UP_PREFIX) {
        return {};
    }
    switch (code) {
    case RAWKEY_RETURN:
    case RAWKEY_ENTER: return "\r";
    case RAWKEY_BACKSPACE: return "\b";
    case RAWKEY_TAB: return "\t";
    case RAWKEY_ESCAPE: return "\033";
    case RAWKEY_DELETE: return "\177";
    // \233 is octal for 0x9b, the one-byte control sequence introducer, so a cursor key gives two
    // bytes.
    case RAWKEY_UP: return "\233A";
    case RAWKEY_DOWN: return "\233B";
    case RAWKEY_RIGHT: return "\233C";
    case RAWKEY_LEFT: return "\233D";
    default: break;
    }
    const int index = keyIndex(code);
    if (index < 0) {
        return {};
    }
    const CharacterKey &key = kKeys[static_cast<size_t>(index)];
    const bool shift = (qualifier & IEQUALIFIER_SHIFT) != 0;
    if (qualifier & IEQUALIFIER_ALT) {
        const unsigned char base = shift ? kAltShiftBase : kAltBase;
        // The q key has index 15, so Alt gives 0xaf, and Alt with Shift 0xdf.
        return std::string(1, static_cast<char>(base + index));
    }
    if (qualifier & IEQUALIFIER_CONTROL) {
        // As a terminal: Control with a letter or with one of @ [ \ ] ^ _
        // gives the character's low five bits (Ctrl-\ is 0x1c, Ctrl-@ NUL).
        if (key.plain >= 'a' && key.plain <= 'z') {
            return std::string(1, static_cast<char>(key.plain - 'a' + 1));
        }
        // Shift matters here: Control, Shift and 2 pick @, and 0x40 & 0x1f is 0. The result is
        // then a string of size one holding NUL, not an empty one, so callers must go by its size.
        const char character = shift ? key.shifted : key.plain;
        if (character >= '@' && character <= '_') {
            return std::string(1, static_cast<char>(character & 0x1f));
        }
    }
    bool upper = shift;
    // Caps Lock inverts Shift for letters only: both together give a lower-case letter, while
    // digits and punctuation follow Shift alone.
    if ((qualifier & IEQUALIFIER_CAPSLOCK) && key.plain >= 'a' && key.plain <= 'z') {
        upper = !upper;
    }
    return std::string(1, upper ? key.shifted : key.plain);
}

// On failure code is left as it was, but qualifier has already been cleared.
bool keyForByte(unsigned char byte, UWORD &code, UWORD &qualifier)
{
    qualifier = 0;
    // These bytes are settled before the control range below, which would otherwise turn a
    // carriage return into Control with m.
    switch (byte) {
    case '\r': code = RAWKEY_RETURN; return true;
    case '\b': code = RAWKEY_BACKSPACE; return true;
    case '\t': code = RAWKEY_TAB; return true;
    case 0x1b: code = RAWKEY_ESCAPE; return true;
    case 0x7f: code = RAWKEY_DELETE; return true;
    default: break;
    }
    if (byte < 0x20) {
        // A control byte: Control with its letter, or with the key of
        // [ \ ] ^ _ (Shift where that character is shifted). NUL ends a
        // text, so no text types it.
        if (byte == 0) {
            return false;
        }
        // Byte 0x03 gives the letter c. Byte 0x1f gives _ as the other character, which is the
        // shifted side of the - key, so Shift is added.
        const char letter = static_cast<char>(byte + 'a' - 1);
        const char other = static_cast<char>(byte + '@');
        for (const CharacterKey &key : kKeys) {
            if ((byte >= 0x01 && byte <= 0x1a && key.plain == letter) || (byte > 0x1a && key.plain == other)) {
                code = key.code;
                qualifier = IEQUALIFIER_CONTROL;
                return true;
            }
            if (byte > 0x1a && key.shifted == other) {
                code = key.code;
                qualifier = IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT;
                return true;
            }
        }
        return false;
    }
    if (byte >= kAltBase) {
        const bool shifted = byte >= kAltShiftBase;
        // Reverses the Alt layers of mapKey: 0xdf is 15 past 0xd0, which is the q key with Alt and
        // Shift. The index stays below 48 because each layer is exactly as long as the table.
        code = kKeys[byte - (shifted ? kAltShiftBase : kAltBase)].code;
        qualifier = shifted ? (IEQUALIFIER_LALT | IEQUALIFIER_LSHIFT) : IEQUALIFIER_LALT;
        return true;
    }
    // Bytes 0x80 to 0x9f reach this loop too, match no key and give false.
    for (const CharacterKey &key : kKeys) {
        if (key.plain == static_cast<char>(byte)) {
            code = key.code;
            return true;
        }
        if (key.shifted == static_cast<char>(byte)) {
            code = key.code;
            qualifier = IEQUALIFIER_LSHIFT;
            return true;
        }
    }
    return false;
}

}  // namespace standin::keymap

// Returns the number of bytes written, without a closing NUL; 0 means the event types nothing. If
// the bytes do not fit, nothing is written and the result is -1: a cursor key needs two, so a
// length of 1 fails. The key map argument is ignored.
WORD MapRawKey(const struct InputEvent *event, STRPTR buffer, LONG length, const struct KeyMap *)
{
    if (!event || event->ie_Class != IECLASS_RAWKEY) {
        return 0;
    }
    const std::string bytes = standin::keymap::mapKey(event->ie_Code, event->ie_Qualifier);
    if (bytes.size() > static_cast<size_t>(length < 0 ? 0 : length) || (!buffer && !bytes.empty())) {
        return -1;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<WORD>(bytes.size());
}
