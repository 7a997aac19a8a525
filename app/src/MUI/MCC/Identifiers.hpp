#pragma once

#include <exec/types.h>

// The program's own attribute and method ids for its custom classes, in a
// range apart from the toolkit's. Every custom method message is the method
// id alone.

// Creation attributes.
constexpr ULONG MCCA_Dispatcher = 0x80010100UL;     // the component that receives the actions
constexpr ULONG MCCA_TimerInterval = 0x80010101UL;  // milliseconds; the low 16 bits count

// Methods.
constexpr ULONG MCCM_OnTimer = 0x80010001UL;
constexpr ULONG MCCM_OnClick = 0x80010002UL;
constexpr ULONG MCCM_OnActiveCycle = 0x80010003UL;
constexpr ULONG MCCM_OnActiveEntry = 0x80010004UL;
constexpr ULONG MCCM_OnDoubleClickEntry = 0x80010005UL;
constexpr ULONG MCCM_OnString = 0x80010006UL;
constexpr ULONG MCCM_OnWindowOpen = 0x80010010UL;
constexpr ULONG MCCM_OnAddPressed = 0x80010011UL;
constexpr ULONG MCCM_OnRemovePressed = 0x80010012UL;
