/*
 * Splits a text into commands in one forward pass over a single shared position. Each round of
 * run() skips blanks, then either closes the line, notes a redirection or has readWord() take a
 * word, which becomes an argument or a file name. A syntax error drops the commands already
 * collected, so a result carries commands or an error, not both. firstWordOf() scans on its own
 * and ignores quoting, so it also works on text the parser rejects.
 */
#include "dos/shell/CommandLine.h"

namespace standin::shell {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParsedLines run()
    {
        ParsedLines result;
        CommandLine current;
        std::optional<char> pendingRedirect;  // '<', '>' or 'a' (append)
        while (true) {
            while (pos_ < text_.size() && isBlank(text_[pos_])) {
                ++pos_;
            }
            const bool endOfLine = pos_ >= text_.size() || text_[pos_] == '\n';
            if (endOfLine) {
                // The file name must stand on the same line: "list >" followed by a line feed is
                // an error, even if the next line has words.
                if (pendingRedirect) {
                    result.error = "Missing file name after redirection";
                    result.commands.clear();
                    return result;
                }
                if (!current.words.empty()) {
                    result.commands.push_back(std::move(current));
                }
                // Starts afresh so that neither words nor redirections carry over to the next
                // line.
                current = CommandLine{};
                if (pos_ >= text_.size()) {
                    return result;
                }
                ++pos_;
                continue;
            }

            std::optional<char> redirect;
            if (!pendingRedirect) {
                // Tested before the single ">", or ">>log" would redirect to a file named ">log".
                // The comparison is cut at the end of the text, so a lone last ">" does not match.
                if (text_.compare(pos_, 2, ">>") == 0) {
                    redirect = 'a';
                    pos_ += 2;
                } else if (text_[pos_] == '>' || text_[pos_] == '<') {
                    redirect = text_[pos_];
                    ++pos_;
                }
                // In ">out" the name follows at once and is read below in this same round. In ">
                // out" the redirection is kept, and the next round skips the blanks before the
                // name.
                if (redirect && (pos_ >= text_.size() || isBlank(text_[pos_]) || text_[pos_] == '\n')) {
                    pendingRedirect = redirect;
                    continue;
                }
            } else {
                // After a pending redirection the next word is taken as the name whatever it
                // begins with: "> >x" names the file ">x".
                redirect = pendingRedirect;
                pendingRedirect.reset();
            }

            std::string word;
            // The word may come out empty: a pair of quotes with nothing between them still counts
            // as a word. A ">" inside a word, as in a>b, is plain text, since redirections are
            // looked for only where a word begins.
            if (!readWord(word)) {
                result.error = "Unmatched quotes";
                result.commands.clear();
                return result;
            }
            if (redirect) {
                // A later redirection of the same direction on the line replaces the earlier one.
                if (*redirect == '<') {
                    current.input = word;
                } else {
                    current.output = word;
                    current.appendOutput = *redirect == 'a';
                }
            } else {
                current.words.push_back(std::move(word));
            }
        }
    }

private:
    // Reads one word from pos_: unquoted and quoted parts up to a blank or a
    // line feed outside quotes. False for a quote that is never closed.
    bool readWord(std::string& word)
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (isBlank(c) || c == '\n') {
                return true;
            }
            if (c != '"') {
                // The plain run up to a blank, a line feed or a quote, at once.
                std::size_t end = pos_;
                while (end < text_.size() && !isBlank(text_[end]) && text_[end] != '\n' && text_[end] != '"') {
                    ++end;
                }
                word.append(text_, pos_, end - pos_);
                pos_ = end;
                continue;
            }
            ++pos_;
            bool closed = false;
            while (pos_ < text_.size()) {
                // The quoted run up to its end or an escape, at once.
                std::size_t plain = pos_;
                while (plain < text_.size() && text_[plain] != '"' && text_[plain] != '*') {
                    ++plain;
                }
                word.append(text_, pos_, plain - pos_);
                pos_ = plain;
                if (pos_ >= text_.size()) {
                    break;
                }
                const char q = text_[pos_++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '*' && pos_ < text_.size()) {
                    const char next = text_[pos_];
                    // Each known escape goes on with the quoted loop. The default leaves only the
                    // switch, so the star is appended below and the character after it is read as
                    // usual: "a*x" stays a*x, while "a*"b" becomes a"b.
                    switch (next) {
                    case '"': word += '"'; ++pos_; continue;
                    case '*': word += '*'; ++pos_; continue;
                    case 'n': case 'N': word += '\n'; ++pos_; continue;
                    case 'e': case 'E': word += '\x1b'; ++pos_; continue;
                    default: break;
                    }
                }
                word += q;
            }
            // A closing quote does not end the word; the outer loop goes on with whatever touches
            // it.
            if (!closed) {
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

ParsedLines parseCommandLines(std::string_view text)
{
    return Parser(text).run();
}

std::string firstWordOf(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && (isBlank(text[begin]) || text[begin] == '\n')) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < text.size() && !isBlank(text[end]) && text[end] != '\n') {
        ++end;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace standin::shell
