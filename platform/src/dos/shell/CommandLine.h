#ifndef STANDIN_DOS_SHELL_COMMANDLINE_H
#define STANDIN_DOS_SHELL_COMMANDLINE_H

// The command shell's line syntax.
//
// Words are separated by blanks (space, tab). A double quote starts a quoted
// part, which may hold blanks; inside it "*" escapes: *" a quote, ** a star,
// *n (*N) a line feed, *e (*E) an escape; a star before anything else stays a
// star. Quoted and unquoted parts that touch form one word, so
// remote."a b".url is the single word remote.a b.url. Outside quotes every
// character is literal; no text is ever expanded or rewritten.
//
// A word that begins, unquoted, with ">", ">>" or "<" redirects the output,
// appends to it, or names the input; the file name is the rest of that word,
// or the next word when the rest is empty.
//
// An unquoted line feed ends a command: a text of several lines holds several
// commands, run in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::shell {

struct CommandLine {
    std::vector<std::string> words;  // the command name first
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool appendOutput = false;
};

struct ParsedLines {
    std::vector<CommandLine> commands;  // empty lines are left out
    std::string error;                  // empty when the text parsed
};

ParsedLines parseCommandLines(std::string_view text);

// The first word of a line as written, for messages about a line that does
// not parse (up to the first blank).
std::string firstWordOf(std::string_view text);

}  // namespace standin::shell

#endif
