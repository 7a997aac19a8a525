#pragma once

#include <string>

#include <exec/types.h>

// The MUI values the buttons are built with.
namespace Components::ButtonValues {

inline constexpr LONG ButtonFont = -7;
inline constexpr LONG FixedFont = -4;
inline constexpr LONG SmallFont = -3;
inline constexpr LONG NormalFont = -1;
inline constexpr LONG InheritedFont = 0;

inline constexpr LONG RelVerify = 1;
inline constexpr LONG Toggle = 3;

inline constexpr LONG ButtonFrame = 1;
inline constexpr LONG ButtonBackground = 2;

// Text escapes: pen 8 (the emphasised line) and right alignment.
inline constexpr const char* Emphasis = "\0338";
inline constexpr const char* RightAligned = "\033r";

inline std::string emphasized(const std::string& text)
{
    return Emphasis + text;
}

}  // namespace Components::ButtonValues
