#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Git::Parsers {

// A field of a line of git's object listings, which give blank-separated
// fields, a tab and the path: ls-files --stage "mode id stage", ls-tree
// "mode type id".
class ListingField {
public:
    ListingField() = delete;

    static constexpr std::size_t StageObjectId = 1;  // ls-files --stage
    static constexpr std::size_t TreeObjectId = 2;   // ls-tree

    // The field at the index (from 0) of the part before the tab; empty
    // when the line has no tab or no such field.
    static std::string at(std::string_view line, std::size_t index);
};

}  // namespace Git::Parsers
