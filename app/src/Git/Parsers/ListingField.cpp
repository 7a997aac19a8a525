/*
 * Reaches a field by dropping one leading field per step.
 */
#include "Git/Parsers/ListingField.hpp"

namespace Git::Parsers {

std::string ListingField::at(std::string_view line, std::size_t index)
{
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos)
        return {};
    // Cutting at the tab first keeps blanks in the path from counting as separators.
    std::string_view fields = line.substr(0, tab);
    for (std::size_t skipped = 0; skipped < index; ++skipped) {
        const auto blank = fields.find(' ');
        if (blank == std::string_view::npos)
            return {};
        // Two blanks in a row enclose an empty field.
        fields.remove_prefix(blank + 1);
    }
    return std::string(fields.substr(0, fields.find(' ')));
}

}  // namespace Git::Parsers
