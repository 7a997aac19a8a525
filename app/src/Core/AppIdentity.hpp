#pragma once

// How the program names itself to the toolkit and the user. Constant
// expressions, so that any static initialiser may use them; the toolkit keeps
// these texts by pointer.
namespace AppIdentity {

inline constexpr const char* Name = "Quillmere";
inline constexpr const char* Author = "The Quillmere developers";
inline constexpr const char* Copyright = "Copyright (C) the Quillmere developers";
// The version string in the form the platform's version command finds.
inline constexpr const char* VersionTag = "$VER: Quillmere 0.16.30 (24.07.2024)";
// The screen title of every window of the program.
inline constexpr const char* ScreenTitle = "Quillmere 0.16.30 Copyright (C) the Quillmere developers";

}  // namespace AppIdentity
