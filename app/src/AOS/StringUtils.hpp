#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <exec/types.h>

// Text helpers shared by the whole program. White space is what isspace()
// says in the "C" locale (bytes 9 to 13 and 32); bytes from 128 up never are.
namespace StringUtils {

bool isSpace(char c);

// Empty or white space only.
bool isEmpty(const std::string& text);

void trimLeft(std::string& text);
void trimRight(std::string& text);
// trimRight, then trimLeft, in place; returns the argument.
std::string& trim(std::string& text);

// False when text or prefix is empty or the prefix is longer than the text.
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);

// False for an empty text; otherwise whether any prefix (in list order) fits.
bool startsWithAny(const std::string& text, std::initializer_list<std::string> prefixes);
bool startsWithAny(const std::string& text, const std::vector<std::string>& prefixes);
bool endsWithAny(const std::string& text, std::initializer_list<std::string> suffixes);

// These trim their argument in place before testing. They carry their own
// names so that a caller can never trim a text by accident through overload
// resolution on a non-const argument.
bool trimAndEndsWithAny(std::string& text, std::initializer_list<std::string> suffixes);
bool trimAndEndsWith(std::string& text, const std::string& suffix);

// Every double quote preceded by a backslash.
std::string escapeQuotes(const std::string& text);

// A to Z turned into a to z; every other byte unchanged.
std::string toLower(const std::string& text);

// Lines split at line feeds (dropped). A last line without a line feed
// counts; a final line feed adds no empty entry; carriage returns stay.
std::vector<std::string> splitLines(const std::string& text);

// The size of the texts laid end to end, each with its terminating NUL.
ULONG nullSeparatedSize(const std::vector<std::string>& texts);

}  // namespace StringUtils
