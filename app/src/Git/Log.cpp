/*
 * Builds a Log; a hash under seven characters becomes its own short form.
 */
#include "Git/Log.hpp"

namespace Git {

Log::Log(const std::string& hash, const std::string& author, const std::string& date,
         const std::string& comment)
    : hash(hash), shortHash(hash.substr(0, 7)), author(author), date(date), comment(comment) {}

} // namespace Git
