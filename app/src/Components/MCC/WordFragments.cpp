#include "Components/MCC/WordFragments.hpp"

#include "AOS/SafeFormat.hpp"

namespace Components::MCC {

namespace {

constexpr std::string_view BackgroundOn = "\033B";
constexpr std::string_view BackgroundOff = "\033F";

}  // namespace

void appendFragment(std::string& into, std::string_view fragment, WordSide side, std::string_view background)
{
    // git never writes an empty line here; one is taken as an empty common
    // fragment, as a context line that lost its blank would be.
    const char first = fragment.empty() ? ' ' : fragment[0];
    const std::string_view text = fragment.empty() ? std::string_view() : fragment.substr(1);
    if (first == '-' || first == '+') {
        if (side != (first == '-' ? WordSide::Old : WordSide::New)) {
            return;
        }
        into.append(BackgroundOn).append(background).append(literalText(text)).append(BackgroundOff);
        return;
    }
    into.append(literalText(text));
}

void appendWords(std::string& into, std::string_view fragments, WordSide side, std::string_view background)
{
    forEachFragment(fragments, [&](std::string_view fragment) { appendFragment(into, fragment, side, background); });
}

}  // namespace Components::MCC
