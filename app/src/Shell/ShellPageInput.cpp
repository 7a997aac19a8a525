// The page's line input: the typed characters the gadget collected, Return,
// clicks in the text and inserted words. Raw mode passes the bytes to the
// reader unedited; cooked mode edits the line with them.

#include <cstring>

#include <clib/alib_protos.h>
#include <proto/intuition.h>

#include "History.hpp"
#include "LineEdit.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"
#include "ShellUtil.hpp"

namespace {

constexpr UBYTE kEsc = 0x1b;
constexpr UBYTE kCsi = 0x9b;
constexpr UBYTE kQuoteChar = '"';
// Return stores its line feed only while the NUL behind it stays inside
// the buffer.
constexpr ULONG kReturnLimit = SHELLPAGE_LINE_BUFFER - 1;
// Raw input fills the buffer up to this many bytes.
constexpr ULONG kRawLimit = 4094;

void takeInput(Object* terminal) { DoMethod(terminal, MUIM_Terminal_TakeInput); }

void scrollToNewest(Object* terminal) {
    DoMethod(terminal, MUIM_Terminal_Scroll, 0, MUIV_Terminal_Scroll_Newest);
}

void insertByte(Object* page, UBYTE byte) {
    LineEdit_Insert(page, reinterpret_cast<CONST_STRPTR>(&byte), 1);
}

// The Delete key's sequence at the start of the bytes (ESC [ 3 ~ or
// CSI 3 ~), all of it in the batch: its length, else 0.
ULONG deleteKeyLength(const UBYTE* bytes, ULONG available) {
    static const UBYTE escForm[] = {kEsc, '[', '3', '~'};
    static const UBYTE csiForm[] = {kCsi, '3', '~'};
    if (available >= sizeof escForm && std::memcmp(bytes, escForm, sizeof escForm) == 0) return sizeof escForm;
    if (available >= sizeof csiForm && std::memcmp(bytes, csiForm, sizeof csiForm) == 0) return sizeof csiForm;
    return 0;
}

void deleteForward(Object* page, struct ShellPageData* data) {
    if (data->typedLength != 0 && data->cursor < data->lineEnd) {
        LineEdit_DeleteForward(page, 1);
        data->completionInserted = FALSE;
    }
}

// Return in cooked mode: the typed line is completed and handed to the
// reader. With the buffer full it does nothing.
void returnKey(Object* page, struct ShellPageData* data) {
    if (data->lineEnd >= kReturnLimit) return;
    struct ConsoleUnit* console = data->console;
    // A quote a completion opened is closed, so the line never ends inside it.
    if ((data->completionInserted || data->completionQuoted) && (LineEdit_CountQuotes(page) & 1))
        insertByte(page, kQuoteChar);
    data->completionQuoted = FALSE;
    if (console) {
        History_Last(console);
        if (data->typedLength != 0 && !History_IsCurrent(console, typedLine(data)))
            History_Add(console, 1, typedLine(data), data->typedLength);
        History_ResetCursor(console);
    }
    data->completionInserted = FALSE;
    // To the line's end first, and past its line feed without moving the
    // gadget's cursor: a step over the stored line feed would put it on the
    // next row, and the written line feed would leave a blank row.
    MUIPage_EditAction(page, PageEditAction::ToEnd);
    data->lineBuffer[data->lineEnd] = '\n';
    data->typedLength = 0;
    ++data->lineEnd;
    data->lineBuffer[data->lineEnd] = 0;
    data->cursor = data->lineEnd;
    DoMethod(page, MUIM_Terminal_Write, "\n", 1);
    DoMethod(page, MUIM_Page_AnswerReads);
}

void rawInput(Object* page, struct ShellPageData* data, const UBYTE* bytes, ULONG count) {
    const ULONG room = data->lineEnd < kRawLimit ? kRawLimit - data->lineEnd : 0;
    const ULONG k = count < room ? count : room;
    std::memcpy(data->lineBuffer + data->lineEnd, bytes, k);
    data->lineEnd += k;
    data->cursor += k;
    data->lineBuffer[data->lineEnd] = 0;
    DoMethod(page, MUIM_Page_AnswerReads);
    takeInput(data->terminal);
}

}  // namespace

IPTR MUIPage_Input(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    Object* terminal = data->terminal;
    const auto count = static_cast<ULONG>(MUIPage_GetAttr(terminal, MUIA_Terminal_InputCount));
    const auto* bytes = reinterpret_cast<const UBYTE*>(MUIPage_GetAttr(terminal, MUIA_Terminal_InputBuffer));
    const bool raw = data->console && data->console->rawMode.load() != 0;
    if (raw && (data->lineEnd != 0 || count != 0)) LineEdit_AnswerWaitChar(obj);
    scrollToNewest(terminal);
    if (!bytes) {
        takeInput(terminal);
        return 0;
    }
    if (raw) {
        rawInput(obj, data, bytes, count);
        return 0;
    }
    for (ULONG i = 0; i < count; ++i) {
        const UBYTE byte = bytes[i];
        switch (byte) {
            case kEsc:
            case kCsi: {
                data->completionInserted = FALSE;
                const ULONG length = deleteKeyLength(bytes + i, count - i);
                if (length == 0) {
                    // Any other sequence, or one cut short, drops the rest.
                    takeInput(terminal);
                    LineEdit_UpdatePendingState(obj);
                    return 0;
                }
                deleteForward(obj, data);
                i += length - 1;
                break;
            }
            case '\n': break;
            case '\b':
                if (data->typedLength != 0) {
                    LineEdit_Backspace(obj, 1);
                    data->completionInserted = FALSE;
                }
                break;
            case 0x7f: deleteForward(obj, data); break;
            case '\r': returnKey(obj, data); break;
            default:
                if (byte == ' ' && data->completionInserted) {
                    MUIPage_CompletionSpace(obj);
                } else {
                    insertByte(obj, byte);
                }
                data->completionInserted = FALSE;
                break;
        }
    }
    takeInput(terminal);
    LineEdit_UpdatePendingState(obj);
    if (data->console) History_ResetCursor(data->console);
    return 0;
}

IPTR MUIPage_Click(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    if (Object* window = _windowobject(obj)) SetAttrs(window, MUIA_Window_ActiveObject, obj, TAG_DONE);
    Object* terminal = data->terminal;
    const auto read = [terminal](ULONG attribute) {
        return static_cast<long long>(static_cast<LONG>(MUIPage_GetAttr(terminal, attribute)));
    };
    const long long clickColumn = read(MUIA_Terminal_ClickColumn);
    const long long clickRow = read(MUIA_Terminal_ClickRow);
    const long long cursorColumn = read(MUIA_Terminal_CursorColumn);
    const long long cursorRow = read(MUIA_Terminal_CursorRow);
    const long long columns = read(MUIA_Terminal_Columns);
    if (data->console && data->console->cycleActive) MUIPage_EndCompletion(obj);
    const long long delta = (clickRow * columns + clickColumn) - (cursorRow * columns + cursorColumn);
    if (delta < 0) {
        if (-delta <= static_cast<long long>(LineEdit_Left(data))) LineEdit_CursorLeft(obj, static_cast<ULONG>(-delta));
    } else if (delta > 0) {
        const long long rest = LineEdit_Rest(data);
        LineEdit_CursorRight(obj, static_cast<ULONG>(delta < rest ? delta : rest));
    }
    return 0;
}

IPTR MUIPage_InsertWord(struct IClass*, Object* obj, Msg msg) {
    CONST_STRPTR text = reinterpret_cast<struct MUIP_Page_InsertWord*>(msg)->text;
    if (!text) return 0;
    const auto length = static_cast<ULONG>(std::strlen(text));
    if (NeedsShellQuotes(text)) {
        insertByte(obj, kQuoteChar);
        for (ULONG i = 0; i < length; ++i) {
            if (EscapedInShellQuotes(static_cast<UBYTE>(text[i]))) insertByte(obj, '\\');
            insertByte(obj, static_cast<UBYTE>(text[i]));
        }
        insertByte(obj, kQuoteChar);
    } else {
        LineEdit_Insert(obj, text, length);
    }
    LineEdit_Insert(obj, reinterpret_cast<CONST_STRPTR>(" "), 1);
    return 0;
}
