#pragma once

#include <string>

namespace Git {

// One commit of the history.
struct Log {
    std::string hash;
    std::string shortHash; // first seven characters of hash
    std::string author;
    std::string date;
    std::string comment;

    Log(const std::string& hash, const std::string& author, const std::string& date,
        const std::string& comment);
};

} // namespace Git
