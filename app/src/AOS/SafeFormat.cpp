#include "AOS/SafeFormat.hpp"

#include <cstdint>
#include <initializer_list>
#include <iostream>

namespace {

// Substitutes the arguments in order; on any failure reports the text filled
// so far after the caller's prefix and returns it.
std::string fill(std::string& text, std::initializer_list<const std::string*> args, const char* failurePrefix)
{
    try {
        std::string::size_type from = 0;
        for (const std::string* arg : args) {
            const auto at = text.find("{}", from);
            if (at == std::string::npos) {
                std::cerr << failurePrefix << text << std::endl;
                return text;
            }
            text.replace(at, 2, *arg);
            from = at + arg->size();
        }
    } catch (...) {
        try {
            std::cerr << failurePrefix << text << std::endl;
        } catch (...) {
        }
    }
    return text;
}

}  // namespace

std::string safeFormat(std::string format, const std::string& arg0)
{
    return fill(format, {&arg0}, "exception on std::format(arg0)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1)
{
    return fill(format, {&arg0, &arg1}, "exception on std::format(arg0,arg1)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2)
{
    return fill(format, {&arg0, &arg1, &arg2}, "exception on std::format(arg0,arg1,arg2)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3)
{
    return fill(format, {&arg0, &arg1, &arg2, &arg3}, "exception on std::format(arg0,arg1,arg2,arg3)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3, const std::string& arg4)
{
    return fill(format, {&arg0, &arg1, &arg2, &arg3, &arg4},
                "exception on std::format(arg0,arg1,arg2,arg3,arg4)=");
}

std::string safeFormat(std::string format, const std::vector<std::string>& arg0)
{
    const std::string joined0 = join(arg0);
    return fill(format, {&joined0}, "exception on std::format(arg0)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::vector<std::string>& arg1)
{
    const std::string joined1 = join(arg1);
    return fill(format, {&arg0, &joined1}, "exception on std::format(arg0,arg1)=");
}

std::string safeFormat(std::string format, const std::vector<std::string>& arg0,
                       const std::vector<std::string>& arg1)
{
    const std::string joined0 = join(arg0);
    const std::string joined1 = join(arg1);
    return fill(format, {&joined0, &joined1}, "exception on std::format(arg0,arg1)=");
}

std::string join(const std::vector<std::string>& texts)
{
    std::string result;
    for (const auto& text : texts) {
        if (&text != &texts.front())
            result += ' ';
        result += text;
    }
    return result;
}

std::string replaceAll(std::string text, const std::string& marker, const std::string& replacement)
{
    if (marker.empty())
        return text;
    std::string::size_type at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), replacement);
        at += replacement.size();
    }
    return text;
}

namespace {

std::string hex(uintmax_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string reversed;
    do {
        reversed += digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return "0x" + std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string pointerToString(const void* pointer)
{
    return hex(reinterpret_cast<uintptr_t>(pointer));
}

std::string toHexString(ULONG value)
{
    return hex(value);
}

std::string literalText(std::string_view text)
{
    static constexpr char Escape = '\033';
    static constexpr std::string_view Mark = "^[";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == Escape) {
            shown += Mark;
        } else {
            shown += c;
        }
    }
    return shown;
}
