#pragma once

// The terminal gadget (PowerTerm.mcc): its maker, registered by
// Registry.cpp, and what the driver and the inspector reach of it.

#include <memory>
#include <string>
#include <vector>

#include "mui/Toolkit.h"
#include "mui/classes/TerminalScreen.h"

namespace sim::detail {

std::unique_ptr<BuiltinClass> makeTerminalClass();

// Lays out every open window holding a terminal gadget whose layout is
// stale, so that each gadget takes the size of its box (and tells its
// page) without waiting for a picture to need the boxes. Once a turn of the
// application's loop.
void fitTerminalsToBoxes();

// NULL when the object is no terminal gadget.
TerminalScreen *terminalScreen(Object *terminal);
const std::vector<std::string> *terminalWriteLog(Object *terminal);
const std::vector<ULONG> *terminalMethodLog(Object *terminal);
// Appends bytes to the typed buffer and sets the count, which notifies.
void terminalAppendTyped(Object *terminal, const std::string &bytes);

}  // namespace sim::detail
