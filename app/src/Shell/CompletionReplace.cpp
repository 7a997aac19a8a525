// Putting a candidate into the page's line, all through the line editor.

#include <cstring>

#include <libraries/mui_terminal.h>

#include "Completion.hpp"
#include "LineEdit.hpp"
#include "LineEditTerminal.hpp"
#include "ShellPage.hpp"
#include "ShellWord.hpp"

namespace {

const char kQuote[] = "\"";
const char kInverse[] = "\033[7m";
const char kPlain[] = "\033[0m";

ULONG textLength(const struct CompletionCandidate* c) { return static_cast<ULONG>(std::strlen(c->text)); }

ULONG flagsOf(const struct ShellPageData* data) { return data->console ? data->console->completionFlags : 0; }

// The byte index steps left of the cursor is a double quote of the typed
// line.
bool quoteBefore(const struct ShellPageData* data, ULONG steps) {
    return LineEdit_Left(data) >= steps && data->lineBuffer[data->cursor - steps] == '"';
}

// Puts a double quote at `back` characters left of the cursor.
void insertQuoteBack(Object* page, ULONG back) {
    LineEdit_CursorLeft(page, back);
    LineEdit_Insert(page, kQuote, 1);
    LineEdit_CursorRight(page, back);
}

// Where an opening quote goes, counted back from the cursor, while `shown`
// bytes of the word stand left of it: before the word, unless the word's
// kept directory part holds quotes or backslashes (which read otherwise
// inside double quotes); then right after that part.
ULONG quoteDistance(const struct ShellPageData* data, const struct CompletionCandidate* c, ULONG shown) {
    const ULONG kept = c->wordLength - c->typedLength;
    if (kept > shown || shown > LineEdit_Left(data)) return shown;
    const UBYTE* part = data->lineBuffer + data->cursor - shown;
    for (ULONG i = 0; i < kept; ++i)
        if (part[i] == '\\' || part[i] == '"' || part[i] == '\'') return shown - kept;
    return shown;
}

// The cursor stands inside a double quote the typed line opened.
bool insideQuotes(const struct ShellPageData* data) {
    return ShellWord::find(typedLine(data), LineEdit_Left(data)).quoted != FALSE;
}

// Opens a quote for the word when the candidate needs one, unless in quote
// mode one is open already; `shown` bytes of the word stand left of the
// cursor.
void openQuote(struct CompletionCandidate* c, Object* page, ULONG shown) {
    const struct ShellPageData* data = MUIPage_Data(page);
    if (!c->needsQuotes || ((flagsOf(data) & COMPLETE_QUOTE_MODE) && insideQuotes(data))) return;
    insertQuoteBack(page, quoteDistance(data, c, shown));
    MUIPage_Data(page)->completionQuoted = TRUE;
}

// Opens a quote as needed, then takes the typed part away.
void openQuoteAndErase(struct CompletionCandidate* c, Object* page) {
    openQuote(c, page, c->wordLength);
    LineEdit_Backspace(page, c->typedLength);
}

// Inserts c's text, its untyped part highlighted when asked and the flags
// allow it.
void insertText(struct CompletionCandidate* c, BOOL highlight, Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    const ULONG length = textLength(c);
    if (!highlight || !(flagsOf(data) & COMPLETE_HIGHLIGHT)) {
        LineEdit_Insert(page, c->text, length);
        return;
    }
    const ULONG typed = c->typedLength < length ? c->typedLength : length;
    if (length > c->typedLength) {
        LineEdit_Insert(page, c->text, typed);
        LineEdit_Write(page, kInverse, 4);
        LineEdit_Insert(page, c->text + typed, length - typed);
        LineEdit_Write(page, kPlain, 4);
    } else {
        LineEdit_Write(page, kInverse, 4);
        LineEdit_Insert(page, c->text, typed);
        LineEdit_Write(page, kPlain, 4);
    }
}

}  // namespace

void Completion_ReplaceWord(struct CompletionCandidate* c, Object* page) {
    openQuoteAndErase(c, page);
    LineEdit_Insert(page, c->text, textLength(c));
}

void Completion_ReplaceWordQuoted(struct CompletionCandidate* c, Object* page) {
    Completion_ReplaceWord(c, page);
    const struct ShellPageData* data = MUIPage_Data(page);
    if ((flagsOf(data) & COMPLETE_QUOTE_MODE) || c->kind >= 0) return;
    // The kept directory part stands between an opening quote and the text.
    const ULONG kept = c->wordLength - c->typedLength;
    if (c->needsQuotes || quoteBefore(data, textLength(c) + kept + 1)) insertQuoteBack(page, 1);
}

void Completion_ReplaceWordHighlighted(struct CompletionCandidate* c, BOOL highlight, Object* page) {
    openQuoteAndErase(c, page);
    insertText(c, highlight, page);
}

void Completion_ReplaceShown(struct CompletionCandidate* shown, struct CompletionCandidate* c, Object* page) {
    LineEdit_Backspace(page, textLength(shown));
    openQuote(c, page, c->wordLength - c->typedLength);
    insertText(c, TRUE, page);
}

void Completion_AppendCandidate(struct CompletionCandidate* c, Object* page) {
    LineEdit_Insert(page, " ", 1);
    if (c->needsQuotes) LineEdit_Insert(page, kQuote, 1);
    LineEdit_Insert(page, c->text, textLength(c));
    if (c->needsQuotes) insertQuoteBack(page, 1);
}

void Completion_ListCandidates(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    if (LineEdit_CursorColumn(data) > 1) LineEdit_Write(page, "\n", 1);
    for (struct CompletionCandidate* c = Completion_First(data->console); c; c = Completion_Next(c)) {
        LineEdit_Write(page, c->text, textLength(c));
        LineEdit_Write(page, "\n", 1);
    }
    LineEdit_Write(page, data->lineBuffer + data->lineEnd - data->typedLength, data->typedLength);
}
