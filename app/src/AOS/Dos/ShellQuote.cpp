/*
 * Builds quoted arguments for a shell command line; fileArgument first settles how a file is named
 * and then leaves the quoting to quoteArgument.
 */
#include "AOS/Dos/ShellQuote.hpp"

#include "AOS/FileUtils.hpp"

namespace AOS::Dos {

std::string quoteArgument(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        switch (c) {
        case '\0': quoted += '"'; return quoted;
        case '*': quoted += "**"; break;
        case '"': quoted += "*\""; break;
        case '\n': quoted += "*n"; break;
        case '\x1b': quoted += "*e"; break;
        default: quoted += c; break;
        }
    }
    quoted += '"';
    return quoted;
}

std::string fileArgument(const std::string& directory, const std::string& path)
{
    // Tested before the dash: a name such as "-a:b" gets the drawer's path in front and needs no
    // "./".
    if (path.find(':') != std::string::npos) {
        return quoteArgument(FileUtils::addPathSeparator(directory) + path);
    }
    return quoteArgument(path.rfind('-', 0) == 0 ? "./" + path : path);
}

}  // namespace AOS::Dos
