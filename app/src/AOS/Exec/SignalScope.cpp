/*
 * Takes any free signal bit; the same task must destroy the scope, since FreeSignal acts on the
 * caller.
 */
#include "AOS/Exec/SignalScope.hpp"

#include <stdexcept>

#include <proto/exec.h>

namespace AOS::Exec {

SignalScope::SignalScope()
    : bit(AllocSignal(-1))
    , owner(FindTask(nullptr))
{
    if (bit < 0)
        throw std::runtime_error("AOS::Exec::SignalScope::SignalScope() AllocSignal(-1) failed!");
}

SignalScope::~SignalScope()
{
    FreeSignal(bit);
}

}  // namespace AOS::Exec
