/*
 * Turns key events into edits of a string or text editor object. rawKeyToField converts a raw key
 * with keyEventOfRaw, asks fieldTakesKey whether the active field wants it, and passes it to
 * editField. Each edit works on a Field, a snapshot of the object's text and cursor, and ends in
 * storeField, which writes both back and refreshes the snapshot. editField does not touch the
 * clipboard: it reports copy and paste in its result, and the caller carries them out. Positions
 * are byte offsets into UTF-8 text, while columns count characters.
 */
#include "desktop/FieldEdit.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <standin/clipboard.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "keymap/Keymap.h"
#include "mui/Toolkit.h"
#include "render/EditState.h"
#include "render/TextArea.h"

namespace sim::desktop {

using namespace detail;

namespace {

Object *windowActiveField(Object *window)
{
    return reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject));
}

// ---- positions in UTF-8 text
size_t fieldNextChar(const std::string &s, size_t at)
{
    // Bytes of the form 10xxxxxx continue a character, so the loop stops only at the start of the
    // next one or at the end of the text. In "aéb" the step from 1 goes to 3, as é takes two
    // bytes.
    if (at >= s.size()) {
        return s.size();
    }
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xc0) == 0x80) {
        ++at;
    }
    return at;
}

size_t fieldPreviousChar(const std::string &s, size_t at)
{
    // The mirror of fieldNextChar: it steps back over continuation bytes to a character's first
    // byte, so in "aéb" 3 goes to 1.
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xc0) == 0x80) {
        --at;
    }
    return at;
}

size_t fieldLineStart(const std::string &s, size_t at)
{
    // The search begins one byte before the position, so a cursor standing on a line feed still
    // belongs to the row which that line feed ends. In "ab\ncd" position 2 gives 0 and position 3
    // gives 3. At 0 the subtraction would wrap round and search the whole text, hence the separate
    // case.
    const size_t nl = at == 0 ? std::string::npos : s.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

size_t fieldLineEnd(const std::string &s, size_t at)
{
    // The end is the offset of the line feed itself, so a cursor placed there stays on this row.
    const size_t nl = s.find('\n', at);
    return nl == std::string::npos ? s.size() : nl;
}

// The character column of a byte offset on its row.
long fieldColumnOf(const std::string &s, size_t at)
{
    long column = 0;
    for (size_t i = fieldLineStart(s, at); i < at; i = fieldNextChar(s, i)) {
        ++column;
    }
    return column;
}

// The character column `column` (or the row's end when it is shorter)
// `rows` rows up (negative) or down. Beyond the first row the cursor goes
// to the start, beyond the last to the end.
size_t fieldRowMove(const std::string &s, size_t at, long rows, long column)
{
    const long row = rowOf(s, at);
    const long last = rowCount(s) - 1;
    long target = row + rows;
    if (target < 0) {
        // Only a move that starts on the first row jumps to the start of the text. From row 2,
        // five rows up lands on row 0 and still honours the column; the last row works the same
        // way downwards.
        if (row == 0) {
            return 0;
        }
        target = 0;
    } else if (target > last) {
        if (row == last) {
            return s.size();
        }
        target = last;
    }
    size_t to = rowStart(s, target);
    const size_t toEnd = fieldLineEnd(s, to);
    // Steps by whole characters and stops at the row's end. In "abcd\nx\nefgh" with column 3, row
    // 1 gives offset 6, just after the x, and row 2 gives offset 10.
    while (column-- > 0 && to < toEnd) {
        to = fieldNextChar(s, to);
    }
    return to;
}

// A snapshot of one object: the cursor's offsets are valid only for the text held beside them, so
// the two must be refreshed together.
struct Field {
    Object *obj;
    bool editor;
    bool multiLine;
    std::string text;
    EditCursor cursor;
};

ULONG contentsAttr(const Field &f)
{
    return f.editor ? MUIA_TextEditor_Contents : MUIA_String_Contents;
}

Field fieldOf(Object *obj)
{
    Field f {obj, isA(obj, MUIC_TextEditor), isMultiLineField(obj), {}, {}};
    f.text = readText(obj, contentsAttr(f));
    f.cursor = editCursor(obj, f.text);
    return f;
}

// Writes the field's new text (one contents set, which notifies) and its
// cursor, and keeps the cursor's row in view; nothing is set when the text
// stays the same.
void storeField(Field &f, const std::string &text, EditCursor cursor)
{
    if (text != f.text) {
        // When the text is refused, the cursor is left alone too, since the new offsets belong to
        // the text that was not stored.
        if (!Driver().setText(f.obj, text)) {
            return;
        }
        // Read back rather than assumed, so that the cursor is set against the text the object
        // holds after the set and its notifications.
        f.text = readText(f.obj, contentsAttr(f));
    }
    setEditCursor(f.obj, f.text, cursor);
    f.cursor = editCursor(f.obj, f.text);
    if (f.editor) {
        keepEditorCursorInView(f.obj);
    } else if (f.multiLine) {
        keepTextAreaCursorInView(f.obj);
    }
}

// Up and Down aim at the column the cursor had before the first of them,
// across rows shorter than that.
void moveRows(Field &f, long rows, bool extend)
{
    // A negative goal means no column is remembered, so the present one becomes the goal. From
    // column 5, a row of two characters puts the cursor at column 2, and the next long row puts it
    // back at 5.
    long goal = editGoalColumn(f.obj, f.text);
    if (goal < 0) {
        goal = fieldColumnOf(f.text, f.cursor.cursor);
    }
    EditCursor c = f.cursor;
    c.cursor = fieldRowMove(f.text, c.cursor, rows, goal);
    if (!extend) {
        c.anchor = c.cursor;
    }
    storeField(f, f.text, c);
    // Recorded after storeField has placed the cursor, so that the next Up or Down finds the goal
    // and not the shortened column.
    setEditGoalColumn(f.obj, f.text, goal);
}

// The one route for typing, deleting and pasting. With nothing selected it is a plain insertion,
// and the cursor ends after the new text with no selection. Replacing bytes 1 to 3 of "hello" by
// "X" gives "hXlo" with the cursor at 2.
void replaceSelection(Field &f, const std::string &inserted)
{
    std::string text = f.text;
    const size_t from = f.cursor.from();
    text.replace(from, f.cursor.to() - from, inserted);
    const size_t at = from + inserted.size();
    storeField(f, text, EditCursor {at, at});
}

void moveTo(Field &f, size_t at, bool extend)
{
    EditCursor c = f.cursor;
    c.cursor = at;
    if (!extend) {
        c.anchor = at;
    }
    storeField(f, f.text, c);
}

std::string lowerOf(const KeyEvent &key)
{
    // Gives an empty string for anything but a single byte, so a multi-byte character matches no
    // command letter.
    return key.text.size() == 1 ? std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key.text[0]))))
                                : std::string();
}

// One Latin-1 byte as UTF-8.
std::string utf8OfLatin1(unsigned char byte)
{
    if (byte < 0x80) {
        return std::string(1, static_cast<char>(byte));
    }
    // The top two bits go into the lead byte and the low six into the continuation byte: 0xE9
    // becomes 0xC3 0xA9.
    return {static_cast<char>(0xc0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3f))};
}

// An IFF FORM FTXT with one CHRS chunk: what a copy puts on the clipboard.
std::vector<UBYTE> ftxtOf(const std::string &text)
{
    std::string bytes;
    // IFF lengths are 32-bit with the highest byte first, whatever the byte order of the machine.
    auto word = [&bytes](size_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    };
    const size_t padded = text.size() + (text.size() & 1);
    bytes += "FORM";
    // The FORM length covers the FTXT type (4), the CHRS header (8) and the padded text, while the
    // CHRS length leaves out the pad byte. For "abc" they are 16 and 3, and the whole clip is 24
    // bytes.
    word(4 + 8 + padded);
    bytes += "FTXTCHRS";
    word(text.size());
    bytes += text;
    if (text.size() & 1) {
        bytes += '\0';
    }
    return std::vector<UBYTE>(bytes.begin(), bytes.end());
}

}  // namespace

bool isEditableField(Object *obj)
{
    // The null and disposed tests come first, so that the class and reachability questions are put
    // only to a live object.
    return obj && !isDisposed(obj) && (isA(obj, MUIC_String) || isA(obj, MUIC_TextEditor)) &&
           Inspector().reachable(obj);
}

bool isMultiLineField(Object *obj)
{
    return isA(obj, MUIC_TextEditor) || isMultiLineString(obj);
}

bool fieldTakesKey(Object *field, const KeyEvent &key)
{
    const bool multiLine = isMultiLineField(field);
    switch (key.name) {
    case KeyName::Character:
        // With Control, only the editing commands are taken; other combinations stay available to
        // the window.
        if (key.control) {
            const std::string t = lowerOf(key);
            return t == "a" || t == "c" || t == "x" || t == "v" || (multiLine && t == "j");
        }
        // A character with Alt is taken only when it carries text to insert.
        return !key.alt || !key.text.empty();
    case KeyName::Backspace:
    case KeyName::Delete:
    case KeyName::Left:
    case KeyName::Right:
    case KeyName::Home:
    case KeyName::End:
        return true;
    case KeyName::Up:
    case KeyName::Down:
        // A one-line field has no rows to move between, so it leaves Up and Down to the window.
        return multiLine;
    case KeyName::Return:
        return multiLine && !key.alt;
    case KeyName::PageUp:
    case KeyName::PageDown:
        return isMultiLineString(field);
    default:
        return false;
    }
}

// Expects a key that fieldTakesKey accepted. The result counts as handled even when nothing
// changes, such as Backspace at the start of the text; only key names missing from the switch
// report false.
KeyResult editField(Object *obj, const KeyEvent &key)
{
    KeyResult result;
    result.handled = true;
    Field f = fieldOf(obj);
    const EditCursor c = f.cursor;
    if (key.name == KeyName::Character && key.control) {
        const std::string lower = lowerOf(key);
        if (lower == "a") {
            storeField(f, f.text, EditCursor {f.text.size(), 0});
        } else if (lower == "c" || lower == "x") {
            if (c.hasSelection()) {
                result.copy = true;
                // Taken before the cut below, which replaces the text and the cursor in f.
                result.text = f.text.substr(c.from(), c.to() - c.from());
                if (lower == "x") {
                    replaceSelection(f, "");
                }
            }
        } else if (lower == "v") {
            result.paste = true;
        } else if (lower == "j" && f.multiLine) {
            replaceSelection(f, "\n");
        }
        return result;
    }
    // Home and End go along the row, with Control to the text's ends.
    const bool rows = f.multiLine && !key.control;
    switch (key.name) {
    case KeyName::Character:
        replaceSelection(f, key.text);
        break;
    case KeyName::Return:
        replaceSelection(f, "\n");
        break;
    case KeyName::Backspace:
        if (c.hasSelection()) {
            replaceSelection(f, "");
        } else if (c.cursor > 0) {
            // Selects the character before the cursor in the snapshot only, then removes it as a
            // selection. All bytes of a multi-byte character go in one edit, so the object's text
            // is set once. Delete does the same with the character after the cursor.
            f.cursor.anchor = fieldPreviousChar(f.text, c.cursor);
            replaceSelection(f, "");
        }
        break;
    case KeyName::Delete:
        if (c.hasSelection()) {
            replaceSelection(f, "");
        } else if (c.cursor < f.text.size()) {
            f.cursor.anchor = fieldNextChar(f.text, c.cursor);
            replaceSelection(f, "");
        }
        break;
    case KeyName::Left:
        // Without Shift, a selection collapses to its near edge and the cursor goes no further:
        // with bytes 2 to 5 selected, Left gives 2 and Right gives 5. With Shift the cursor moves
        // one character and the anchor stays.
        moveTo(f, c.hasSelection() && !key.shift ? c.from() : fieldPreviousChar(f.text, c.cursor), key.shift);
        break;
    case KeyName::Right:
        moveTo(f, c.hasSelection() && !key.shift ? c.to() : fieldNextChar(f.text, c.cursor), key.shift);
        break;
    case KeyName::Home:
        moveTo(f, rows ? fieldLineStart(f.text, c.cursor) : 0, key.shift);
        break;
    case KeyName::End:
        moveTo(f, rows ? fieldLineEnd(f.text, c.cursor) : f.text.size(), key.shift);
        break;
    case KeyName::Up:
        moveRows(f, -1, key.shift);
        break;
    case KeyName::Down:
        moveRows(f, 1, key.shift);
        break;
    case KeyName::PageUp:
    case KeyName::PageDown: {
        // A page is the rows in view less one, so that a row stays shown.
        const long page = std::max(1L, textAreaRowsInView(obj) - 1);
        // The page is at least one row, so the keys still move the cursor in a field that shows a
        // single row.
        moveRows(f, key.name == KeyName::PageUp ? -page : page, key.shift);
        break;
    }
    default:
        result.handled = false;
        break;
    }
    return result;
}

void pasteIntoField(Object *obj, const std::string &text)
{
    std::string inserted;
    if (isMultiLineField(obj)) {
        for (size_t i = 0; i < text.size(); ++i) {
            // CR LF must count as one break, so the LF after a CR is skipped: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (text[i] == '\r') {
                inserted += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
            } else {
                inserted += text[i];
            }
        }
    } else {
        // Without a line break the search gives npos, and substr then takes the whole text.
        inserted = text.substr(0, text.find_first_of("\r\n"));
    }
    Field f = fieldOf(obj);
    replaceSelection(f, inserted);
}

bool keyEventOfRaw(UWORD code, UWORD qualifier, KeyEvent &key)
{
    // The up bit is removed from the local copy only, so a release maps to the same key as its
    // press and the caller can still tell them apart.
    code &= static_cast<UWORD>(~IECODE_UP_PREFIX);
    key = KeyEvent {};
    key.shift = (qualifier & IEQUALIFIER_SHIFT) != 0;
    key.control = (qualifier & IEQUALIFIER_CONTROL) != 0;
    key.alt = (qualifier & IEQUALIFIER_ALT) != 0;
    switch (code) {
    case RAWKEY_RETURN:
    case RAWKEY_ENTER: key.name = KeyName::Return; return true;
    case RAWKEY_TAB: key.name = KeyName::Tab; return true;
    case RAWKEY_BACKSPACE: key.name = KeyName::Backspace; return true;
    case RAWKEY_DELETE: key.name = KeyName::Delete; return true;
    case RAWKEY_ESCAPE: key.name = KeyName::Escape; return true;
    case RAWKEY_LEFT: key.name = KeyName::Left; return true;
    case RAWKEY_RIGHT: key.name = KeyName::Right; return true;
    case RAWKEY_UP: key.name = KeyName::Up; return true;
    case RAWKEY_DOWN: key.name = KeyName::Down; return true;
    case RAWKEY_HOME: key.name = KeyName::Home; return true;
    case RAWKEY_END: key.name = KeyName::End; return true;
    case RAWKEY_PAGEUP: key.name = KeyName::PageUp; return true;
    case RAWKEY_PAGEDOWN: key.name = KeyName::PageDown; return true;
    default: break;
    }
    // A character key: what it types without Control (Control with a
    // letter is that letter's command).
    const std::string typed = standin::keymap::mapKey(code, static_cast<UWORD>(qualifier & ~IEQUALIFIER_CONTROL));
    // Accepts exactly one byte that is not a control code. Keys that map to nothing or to a longer
    // sequence are no character keys.
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 0x20 || typed[0] == 0x7f) {
        return false;
    }
    key.name = KeyName::Character;
    key.text = utf8OfLatin1(static_cast<unsigned char>(typed[0]));
    return true;
}

bool rawKeyToField(Object *window, UWORD code, UWORD qualifier)
{
    Object *field = windowActiveField(window);
    KeyEvent key;
    // The order matters: fieldTakesKey reads the key that keyEventOfRaw fills in, and both run
    // only once the field is known to be editable.
    if (!isEditableField(field) || !keyEventOfRaw(code, qualifier, key) || !fieldTakesKey(field, key)) {
        return false;
    }
    if (code & IECODE_UP_PREFIX) {
        return true;  // the field had the key down
    }
    const KeyResult r = editField(field, key);
    if (r.copy) {
        // A cut arrives here too; its text has already left the field, and the result holds the
        // copy.
        standin::clipboard::setClip(ftxtOf(r.text));
    }
    if (r.paste) {
        // Without a text on the clipboard nothing is pasted. The field is tested again because the
        // first test came before the edit and the clipboard read.
        if (const std::optional<std::string> text = standin::clipboard::clipText(); text && isEditableField(field)) {
            pasteIntoField(field, *text);
        }
    }
    return true;
}

}  // namespace sim::desktop
