#include "Git/Parsers/QuotedName.hpp"

#include <cstring>

namespace Git::Parsers {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Decodes the escapes of a quoted name's inside, handing each byte to put;
// returns the position after the closing quote, or npos when none was found.
template <typename Put>
std::size_t decode(std::string_view text, Put put)
{
    std::size_t i = 1;  // after the opening quote
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            return i + 1;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            put(c);
            ++i;
            continue;
        }
        const char e = text[i + 1];
        if (isOctal(e) && i + 3 < text.size() && isOctal(text[i + 2]) && isOctal(text[i + 3])) {
            put(static_cast<char>(((e - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0')));
            i += 4;
            continue;
        }
        switch (e) {
        case 'a': put('\a'); break;
        case 'b': put('\b'); break;
        case 't': put('\t'); break;
        case 'n': put('\n'); break;
        case 'v': put('\v'); break;
        case 'f': put('\f'); break;
        case 'r': put('\r'); break;
        default: put(e); break;  // \" and \\ and anything unknown
        }
        i += 2;
    }
    return std::string_view::npos;
}

std::size_t decode(std::string_view text, std::string& name)
{
    return decode(text, [&name](char c) { name += c; });
}

// Whether the whole text is one quoted name.
bool isQuotedWhole(std::string_view text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           decode(text, [](char) {}) == text.size();
}

}  // namespace

std::string QuotedName::unquote(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::string(text);
    }
    std::string name;
    name.reserve(text.size());
    const auto end = decode(text, name);
    if (end != text.size()) {
        return std::string(text);
    }
    return name;
}

std::size_t QuotedName::unquoteTo(std::string_view text, char* out)
{
    // Checked whole first: a name that is not quoted after all is copied as
    // it is, and decoding in place must not have begun on it.
    if (!isQuotedWhole(text)) {
        std::memmove(out, text.data(), text.size());
        return text.size();
    }
    std::size_t length = 0;
    decode(text, [out, &length](char c) { out[length++] = c; });
    return length;
}

std::string QuotedName::read(std::string_view text, std::string_view stop, std::string_view& rest)
{
    if (!text.empty() && text.front() == '"') {
        std::string name;
        const auto end = decode(text, name);
        if (end != std::string_view::npos && (stop.empty() || end == text.size() ||
                                              text.substr(end, stop.size()) == stop)) {
            rest = text.substr(end);
            return name;
        }
    }
    const auto at = stop.empty() ? std::string_view::npos : text.find(stop);
    if (at == std::string_view::npos) {
        rest = std::string_view();
        return std::string(text);
    }
    rest = text.substr(at);
    return std::string(text.substr(0, at));
}

std::string QuotedName::quoteInner(std::string_view name)
{
    static const char letters[] = "abtnvfr";  // bytes 7 to 13
    std::string quoted;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte >= 7 && byte <= 13) {
            quoted += '\\';
            quoted += letters[byte - 7];
        } else if (byte < 0x20 || byte == 0x7f) {
            quoted += '\\';
            quoted += static_cast<char>('0' + ((byte >> 6) & 7));
            quoted += static_cast<char>('0' + ((byte >> 3) & 7));
            quoted += static_cast<char>('0' + (byte & 7));
        } else {
            quoted += c;
        }
    }
    return quoted;
}

}  // namespace Git::Parsers
