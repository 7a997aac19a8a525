/*
 * Holds the mode names and list formats for the whole run of the program and maps a mode to its
 * format.
 */
#include "Components/Content/ContentModes.hpp"

#include "Core/Text.hpp"

namespace Components {

// The entries point into the labels' own buffers, so the labels must stay unchanged.
const char* const modeNames[6] = {
    Text::Labels[100].c_str(), Text::Labels[101].c_str(), Text::Labels[102].c_str(),
    Text::Labels[103].c_str(), Text::Labels[104].c_str(), nullptr,
};

const std::string listFormats[3] = {
    "",
    "MINWIDTH=-1 BAR,MINWIDTH=-1 BAR,",
    "MINWIDTH=-1 BAR,",
};

const std::string& contentListFormat(LONG mode)
{
    switch (mode) {
    case ContentMode::Unified:
        return listFormats[1];
    case ContentMode::Split:
        return listFormats[2];
    default:
        return listFormats[0];
    }
}

}  // namespace Components
