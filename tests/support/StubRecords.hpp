#ifndef QUILLMERE_TESTS_SUPPORT_STUBRECORDS_HPP
#define QUILLMERE_TESTS_SUPPORT_STUBRECORDS_HPP

// What a recording stub program wrote: each start begins with a line "--",
// followed by its directory and its arguments, a line each.

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> stubStarts(const std::string& record)
{
    std::vector<std::vector<std::string>> found;
    std::istringstream text(record);
    for (std::string line; std::getline(text, line);) {
        if (line == "--") {
            found.emplace_back();
        } else if (!found.empty()) {
            found.back().push_back(line);
        }
    }
    return found;
}

#endif
