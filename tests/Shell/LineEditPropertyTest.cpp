/*
 * Drives the line editor with seeded random operations and tests its state after each one. The
 * test body alternates step(), which picks one of fourteen equally likely actions, with check(),
 * which reads the page's buffer fields and the screen. The comparison depends on the typed line
 * starting at the top-left cell, so complete() clears the screen when a new line begins. A failure
 * message names its step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "Shell/LineEdit.hpp"
#include "ShellPageFixture.hpp"

namespace {

constexpr LONG kColumns = 80;

// Random editing sessions as the page drives the line editor: typing,
// deleting, character and word moves, history recall (SetInput), completed
// lines and the reader taking them. After every step the buffer keeps its
// invariants, and the screen (the typed line from the top-left corner)
// shows exactly the typed line with the cursor on the edit position.
class LineEditProperty : public ShellPageFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        ShellPageFixture::SetUp();
        ASSERT_NE(showPage(), nullptr);
        // Sixty rows of 80 cells hold 4800 characters, so a line of 4094, the longest that
        // LineEditTest expects, fits without scrolling.
        ASSERT_TRUE(driver.resizeTerminal(terminal, kColumns, 60));
        random.seed(GetParam());
    }

    ULONG pick(ULONG low, ULONG high) { return std::uniform_int_distribution<ULONG>(low, high)(random); }

    std::string text(ULONG length) {
        static const char alphabet[] = "abcxyz /:,;\"\\";
        std::string out;
        // sizeof counts the terminating zero: 14 bytes give a last index of 12. The alphabet has
        // no newline, so only complete() puts one in the buffer.
        for (ULONG i = 0; i < length; ++i) out += alphabet[pick(0, sizeof alphabet - 2)];
        return out;
    }

    void step() {
        ShellPageData* d = data();
        switch (pick(0, 13)) {
            case 0: {
                const std::string t = text(pick(0, 9) == 0 ? pick(100, 900) : pick(1, 3));
                LineEdit_Insert(page, t.c_str(), static_cast<ULONG>(t.size()));
                break;
            }
            case 1: LineEdit_Backspace(page, pick(0, 5)); break;
            case 2: LineEdit_DeleteForward(page, pick(0, 5)); break;
            case 3:
                // A newline left of the cursor ends a completed line, so stepping over it would
                // leave the typed line.
                if (d->cursor > 0 && d->lineBuffer[d->cursor - 1] != '\n') LineEdit_CursorLeft(page, 1);
                break;
            case 4:
                if (d->typedLength != 0 && d->cursor < d->lineEnd) LineEdit_CursorRight(page, 1);
                break;
            case 5:
                if (ULONG n = LineEdit_WordLeftLength(page)) LineEdit_CursorLeft(page, n);
                break;
            case 6:
                if (ULONG n = LineEdit_WordRightLength(page)) LineEdit_CursorRight(page, n);
                break;
            case 7:
                if (ULONG n = LineEdit_WordLeftLength(page)) LineEdit_Backspace(page, n);
                break;
            case 8:
                if (ULONG n = LineEdit_WordRightLength(page)) LineEdit_DeleteForward(page, n);
                break;
            case 9: {
                const std::string t = text(pick(0, 19) == 0 ? 5000 : pick(0, 12));
                LineEdit_SetInput(page, t.c_str());
                break;
            }
            case 10: LineEdit_CursorLeft(page, LineEdit_Left(d)); break;
            case 11: LineEdit_CursorRight(page, LineEdit_Rest(d)); break;
            case 12: complete(); break;
            case 13: readLine(); break;
        }
    }

    // Return: the line is completed and the next one starts on a fresh
    // screen.
    void complete() {
        ShellPageData* d = data();
        // The newline and the terminating zero both need room; without it the line stays
        // uncompleted.
        if (d->lineEnd >= SHELLPAGE_LINE_BUFFER - 1) return;
        LineEdit_CursorRight(page, LineEdit_Rest(d));
        d->lineBuffer[d->lineEnd] = '\n';
        d->typedLength = 0;
        ++d->lineEnd;
        d->lineBuffer[d->lineEnd] = 0;
        d->cursor = d->lineEnd;
        writeToTerminal("\033[2J\033[1;1H");
    }

    // The reader takes the first completed line.
    void readLine() {
        ShellPageData* d = data();
        const auto* end = static_cast<const UBYTE*>(std::memchr(d->lineBuffer, '\n', d->lineEnd));
        if (!end) return;
        // With "ls\nab" and the cursor at 4, n is 3, which leaves lineEnd 2 and cursor 1. The
        // typed line itself does not change, so the screen needs no update.
        const ULONG n = static_cast<ULONG>(end - d->lineBuffer) + 1;
        d->lineEnd -= n;
        d->cursor -= n;
        d->typedLength = std::min(d->typedLength, d->lineEnd);
        // lineEnd is already reduced, and the extra byte carries the terminating zero along.
        std::memmove(d->lineBuffer, d->lineBuffer + n, d->lineEnd + 1);
    }

    void check(int stepNumber) const {
        const ShellPageData* d = data();
        // This wraps around if typedLength exceeds lineEnd; the first assertion stops before the
        // value is used.
        const ULONG start = d->lineEnd - d->typedLength;
        ASSERT_LE(d->typedLength, d->lineEnd) << "step " << stepNumber;
        ASSERT_GE(d->cursor, start) << "step " << stepNumber;
        ASSERT_LE(d->cursor, d->lineEnd) << "step " << stepNumber;
        ASSERT_LE(d->lineEnd, SHELLPAGE_LINE_BUFFER - 1) << "step " << stepNumber;
        ASSERT_EQ(d->lineBuffer[d->lineEnd], 0) << "step " << stepNumber;

        const std::string typed(reinterpret_cast<const char*>(d->lineBuffer) + start, d->typedLength);
        // At least one blank row follows the text, to catch leftovers of a longer line: 79
        // characters check 2 rows, 80 check 3.
        const LONG shownRows = static_cast<LONG>(d->typedLength) / kColumns + 2;
        std::string shown;
        for (LONG r = 1; r <= shownRows; ++r) {
            std::string row = screen().rowText(r);
            row.resize(kColumns, ' ');
            shown += row;
        }
        std::string expected = typed;
        expected.resize(shown.size(), ' ');
        ASSERT_EQ(shown, expected) << "step " << stepNumber;
        // At offset 80 the cursor must already stand in column 1 of row 2.
        const LONG cell = static_cast<LONG>(d->cursor - start);
        ASSERT_EQ(screen().cursor().column, cell % kColumns + 1) << "step " << stepNumber;
        ASSERT_EQ(screen().cursor().row, cell / kColumns + 1) << "step " << stepNumber;
    }

    std::mt19937 random;
};

TEST_P(LineEditProperty, KeepsTheBufferAndTheScreenInStep) {
    for (int i = 0; i < 400; ++i) {
        step();
        check(i);
        // A failed ASSERT in check() ends only check(), so the loop has to stop here itself.
        if (HasFatalFailure()) return;
    }
}

// The range excludes its end: seeds 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, LineEditProperty, ::testing::Range(1u, 21u));

}  // namespace
