#pragma once

#include <string>
#include <string_view>

namespace sim::detail {

// A gadget or menu label as a user reads it: without the "_" that marks its
// key, so that tests can name "_Ok" as "Ok".
inline std::string withoutUnderscores(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != '_') {
            out += c;
        }
    }
    return out;
}

}  // namespace sim::detail
