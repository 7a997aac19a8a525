/*
 * Turns the settings' diff colours into escape sequences, and line numbers into digits.
 */
#include "Components/Content/DiffPens.hpp"

#include <cstdint>

#include "Core/SettingsManagerCore.hpp"

namespace DiffTextRenderer {

DiffPens DiffPens::fromSettings()
{
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    // Filled by position, so the order must match the fields' declaration.
    return DiffPens{
        "\033P[" + colorToHex(settings.colors.added) + "]",
        "\033P[" + colorToHex(settings.colors.deleted) + "]",
        "\033p[" + colorToHex(settings.backgroundColors.added) + "]",
        "\033p[" + colorToHex(settings.backgroundColors.deleted) + "]",
    };
}

std::string lineNumber(int number)
{
    // A negative number wraps rather than showing a sign: -1 gives "4294967295".
    return std::to_string(static_cast<std::uint32_t>(number));
}

}  // namespace DiffTextRenderer
