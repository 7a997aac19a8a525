#pragma once

namespace Components {

// The screen title every window of the program shows: the product, its
// version and the rights holder. Kept by pointer by the windows, so it is a
// constant of static storage.
inline constexpr const char* ScreenTitle = "Quillmere 0.16.30 (c) the Quillmere developers";

}  // namespace Components
