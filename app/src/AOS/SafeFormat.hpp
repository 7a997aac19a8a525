#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <exec/types.h>

// Fills "{}" place-holders of a template with the arguments, in order, by
// plain substitution. Each place-holder is filled once: the search for the
// next one goes on after the text just inserted, so a "{}" inside an
// argument (a file name, a message) is never filled by a later argument.
// Never throws: an argument that finds no place-holder is reported on the
// standard error stream and the partly filled text is returned. Place-holders
// left over stay as they are.
std::string safeFormat(std::string format, const std::string& arg0);
std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1);
std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2);
std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3);
std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3, const std::string& arg4);
// List arguments are joined with blanks first.
std::string safeFormat(std::string format, const std::vector<std::string>& arg0);
std::string safeFormat(std::string format, const std::string& arg0, const std::vector<std::string>& arg1);
std::string safeFormat(std::string format, const std::vector<std::string>& arg0,
                       const std::vector<std::string>& arg1);

// The texts separated by one blank.
std::string join(const std::vector<std::string>& texts);

// Every occurrence of marker (not empty) replaced; the search goes on after
// each inserted replacement.
std::string replaceAll(std::string text, const std::string& marker, const std::string& replacement);

// "0x" and the address in lowercase hexadecimal digits.
std::string pointerToString(const void* pointer);

// "0x" and the number in lowercase hexadecimal digits, no leading zeros.
std::string toHexString(ULONG value);

// A text that comes from outside the program (a file or drawer name, a
// branch, a commit subject, an author, a line git printed), made safe to
// place anywhere in a text the toolkit's text engine shows, on one line:
// every ESC byte becomes the visible mark "^[", so none of its escapes is
// obeyed (no pen, style, alignment or picture); line feeds, carriage
// returns, vertical tabs and form feeds become "^J", "^M", "^K" and "^L",
// so the text never breaks into lines; the invisible characters that
// reorder, break or hide text (bidirectional embeddings, overrides,
// isolates and marks, line and paragraph separators, zero-width spaces)
// become their code point as "<U+202E>", so that two names that differ
// never look the same. The program's own escapes around it keep working,
// also those that follow it, which a "rest as it stands" escape would not.
std::string literalText(std::string_view text);

// The same for a text of several lines (a commit message, git's output):
// its line feeds stay line ends.
std::string literalLines(std::string_view text);

// Whether literalText gives the text back unchanged (a quick test for a
// display that shows most texts as they are).
bool showsLiterally(std::string_view text);

// literalText's text appended to `into`, for a text built line by line.
void appendLiteralText(std::string& into, std::string_view text);
