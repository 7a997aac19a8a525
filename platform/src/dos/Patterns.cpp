/*
 * Checks wildcard patterns and matches whole strings against them. ParsePattern and
 * ParsePatternNoCase go through compile, which runs Parser only to refuse malformed text and then
 * stores the marker and the source, not the parsed tree. MatchPattern and MatchPatternNoCase go
 * through match, which parses again into a Sequence of Items and walks it with matchSequence and
 * matchItem. These two call each other and return sets of positions where a match can end, so
 * alternatives and repeats are followed without explicit backtracking.
 */
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <proto/dos.h>
#include "dos/FileHandle.h"

// DOS patterns. A compiled pattern is a marker byte ('\x01' case-sensitive,
// '\x02' without case) followed by the source text; matching parses it each
// time, which is cheap for the short patterns programs use.
namespace {

struct Item;
using Sequence = std::vector<std::shared_ptr<Item>>;

// One element of a pattern. kind decides which other fields count: c for Literal, ranges and
// negated for Set; the rest keep their defaults.
struct Item {
    enum Kind { Literal, Any, Set, Group, Repeat, Not, Empty } kind;
    char c = 0;
    std::vector<std::pair<unsigned char, unsigned char>> ranges;
    bool negated = false;
    std::vector<Sequence> alternatives;  // Group
    std::shared_ptr<Item> inner;         // Repeat, Not
};

class Parser {
public:
    explicit Parser(const char* text) : p_(text) {}
    bool parse(Sequence& out) {
        out = sequence();
        // sequence() stops at a '|' or ')' that belongs to no group, so text left over here means
        // a malformed pattern: "a|b" is refused, "(a|b)" is accepted.
        return ok_ && *p_ == 0;
    }

private:
    const char* p_;
    bool ok_ = true;

    Sequence sequence() {
        Sequence seq;
        while (*p_ && *p_ != '|' && *p_ != ')') {
            auto item = single();
            // single() returns null only after ok_ was cleared, so parse() still reports the
            // failure although the loop merely ends.
            if (!item) break;
            seq.push_back(item);
        }
        return seq;
    }

    // Reads one item and moves p_ past it. The first character is consumed unchecked, so callers
    // must first make sure that *p_ is not the terminating zero.
    std::shared_ptr<Item> single() {
        auto item = std::make_shared<Item>();
        char c = *p_++;
        switch (c) {
            case '?': item->kind = Item::Any; break;
            case '*': {  // the same as #?
                item->kind = Item::Repeat;
                item->inner = std::make_shared<Item>();
                item->inner->kind = Item::Any;
                break;
            }
            case '%': item->kind = Item::Empty; break;
            case '#':
            case '~': {
                if (!*p_) {
                    ok_ = false;
                    return nullptr;
                }
                item->kind = c == '#' ? Item::Repeat : Item::Not;
                // The prefix binds to the next item alone: in "#ab" the repeat covers 'a', and 'b'
                // is a separate literal.
                item->inner = single();
                if (!item->inner) return nullptr;
                break;
            }
            case '(': {
                item->kind = Item::Group;
                for (;;) {
                    // sequence() leaves the '|' or ')' unread for the tests below. An alternative
                    // may be empty: "(a|)" matches "a" or nothing.
                    item->alternatives.push_back(sequence());
                    if (*p_ == '|') {
                        ++p_;
                        continue;
                    }
                    if (*p_ == ')') {
                        ++p_;
                        break;
                    }
                    ok_ = false;
                    return nullptr;
                }
                break;
            }
            case '[': {
                item->kind = Item::Set;
                if (*p_ == '~') {
                    item->negated = true;
                    ++p_;
                }
                while (*p_ && *p_ != ']') {
                    // A quote makes the next character an ordinary member, so "[']]" holds ']'.
                    unsigned char a = static_cast<unsigned char>(*p_ == '\'' && p_[1] ? *++p_ : *p_);
                    ++p_;
                    unsigned char b = a;
                    // A '-' right before the ']' makes no range: "[a-]" holds 'a' and '-'.
                    if (*p_ == '-' && p_[1] && p_[1] != ']') {
                        b = static_cast<unsigned char>(p_[1]);
                        p_ += 2;
                    }
                    item->ranges.emplace_back(a, b);
                }
                if (*p_ != ']') {
                    ok_ = false;
                    return nullptr;
                }
                ++p_;
                break;
            }
            case '\'':
                // A quote that ends the text stands for itself.
                if (*p_) c = *p_++;
                item->kind = Item::Literal;
                item->c = c;
                break;
            default:
                item->kind = Item::Literal;
                item->c = c;
                break;
        }
        return item;
    }
};

// Without regard to case as the platform compares names: Latin-1 letters
// too (names are Latin-1).
char fold(char c, bool noCase) {
    const auto u = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign, which has no lower case.
    const bool upper = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
    return (noCase && upper) ? static_cast<char>(u + 0x20) : c;
}

using Ends = std::set<size_t>;

Ends matchSequence(const Sequence& seq, size_t index, const std::string& text, size_t pos, bool noCase);

// Returns the positions at which a match of item that starts at pos can end; an empty set means no
// match.
Ends matchItem(const Item& item, const std::string& text, size_t pos, bool noCase) {
    Ends ends;
    switch (item.kind) {
        case Item::Literal:
            if (pos < text.size() && fold(text[pos], noCase) == fold(item.c, noCase)) ends.insert(pos + 1);
            break;
        case Item::Any:
            if (pos < text.size()) ends.insert(pos + 1);
            break;
        case Item::Empty:
            ends.insert(pos);
            break;
        case Item::Set:
            if (pos < text.size()) {
                bool in = false;
                unsigned char c = static_cast<unsigned char>(fold(text[pos], noCase));
                for (auto [a, b] : item.ranges) {
                    unsigned char la = static_cast<unsigned char>(fold(char(a), noCase));
                    unsigned char lb = static_cast<unsigned char>(fold(char(b), noCase));
                    if (c >= la && c <= lb) in = true;
                }
                // A negated set still has to consume a character, so it fails at the end of the
                // text.
                if (in != item.negated) ends.insert(pos + 1);
            }
            break;
        case Item::Group:
            for (const auto& alt : item.alternatives) {
                Ends e = matchSequence(alt, 0, text, pos, noCase);
                ends.insert(e.begin(), e.end());
            }
            break;
        case Item::Repeat: {
            ends.insert(pos);
            std::vector<size_t> todo{pos};
            while (!todo.empty()) {
                size_t p = todo.back();
                todo.pop_back();
                // Only ends beyond p and not seen before are followed, so an inner item that
                // matches nothing cannot loop forever. "#a" on "aab" from 0 gives 0, 1 and 2.
                for (size_t e : matchItem(*item.inner, text, p, noCase))
                    if (e > p && ends.insert(e).second) todo.push_back(e);
            }
            break;
        }
        case Item::Not:
            // Any stretch from pos that the inner item does not match as a whole.
            for (size_t end = pos; end <= text.size(); ++end) {
                // The text is cut at end so that the inner item cannot look past the stretch. "~a"
                // on "ab" gives 0 and 2 but not 1, because "a" itself matches.
                Ends inner = matchItem(*item.inner, text.substr(0, end), pos, noCase);
                if (!inner.count(end)) ends.insert(end);
            }
            break;
    }
    return ends;
}

// Matches the items from index on, trying the remaining items from every end of the current one;
// the set merges paths that meet at the same position.
Ends matchSequence(const Sequence& seq, size_t index, const std::string& text, size_t pos, bool noCase) {
    if (index == seq.size()) return {pos};
    Ends out;
    for (size_t e : matchItem(*seq[index], text, pos, noCase)) {
        Ends rest = matchSequence(seq, index + 1, text, e, noCase);
        out.insert(rest.begin(), rest.end());
    }
    return out;
}

bool hasWildcards(const char* source) {
    for (const char* p = source; *p; ++p) {
        if (*p == '\'') {
            if (p[1]) ++p;
            continue;
        }
        if (std::strchr("?#*()|~[]%", *p)) return true;
    }
    return false;
}

LONG compile(CONST_STRPTR source, STRPTR dest, LONG destLength, char marker) {
    if (!source || !dest) return -1;
    size_t n = std::strlen(source);
    // The two extra bytes are the marker and the final zero, so "#?" needs a buffer of 4. Both
    // checks come before the first write, which leaves dest untouched on failure.
    if (static_cast<LONG>(n + 2) > destLength) {
        standin::dos::setIoErr(ERROR_LINE_TOO_LONG);
        return -1;
    }
    Sequence seq;
    if (!Parser(source).parse(seq)) {
        standin::dos::setIoErr(ERROR_BAD_TEMPLATE);
        return -1;
    }
    dest[0] = marker;
    std::memcpy(dest + 1, source, n + 1);
    // 0 means no active wildcard, but the stored text keeps its quotes: "'#" returns 0 and still
    // has to go through match to equal "#".
    return hasWildcards(source) ? 1 : 0;
}

LONG match(CONST_STRPTR pattern, CONST_STRPTR string, bool noCase) {
    if (!pattern || !string) return DOSFALSE;
    // A pattern that was not compiled is taken as source text.
    if (pattern[0] == '\x01' || pattern[0] == '\x02') {
        // Either side can ask for matching without case, so MatchPattern ignores case for a
        // pattern from ParsePatternNoCase.
        noCase = noCase || pattern[0] == '\x02';
        ++pattern;
    }
    Sequence seq;
    if (!Parser(pattern).parse(seq)) return DOSFALSE;
    std::string text = string;
    // The pattern must cover the whole string: one of the possible ends has to be the text's
    // length. An empty pattern thus matches only an empty string.
    return matchSequence(seq, 0, text, 0, noCase).count(text.size()) ? DOSTRUE : DOSFALSE;
}

}  // namespace

LONG ParsePattern(CONST_STRPTR source, STRPTR dest, LONG destLength) { return compile(source, dest, destLength, '\x01'); }

LONG ParsePatternNoCase(CONST_STRPTR source, STRPTR dest, LONG destLength) {
    return compile(source, dest, destLength, '\x02');
}

LONG MatchPattern(CONST_STRPTR pattern, CONST_STRPTR string) { return match(pattern, string, false); }

LONG MatchPatternNoCase(CONST_STRPTR pattern, CONST_STRPTR string) { return match(pattern, string, true); }
