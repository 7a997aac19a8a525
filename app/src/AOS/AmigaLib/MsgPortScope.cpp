/*
 * Holds an Exec message port from construction to destruction.
 */
#include "AOS/AmigaLib/MsgPortScope.hpp"

#include <stdexcept>

#include <proto/exec.h>

namespace AOS::AmigaLib {

MsgPortScope::MsgPortScope(bool throwOnError)
    : messagePort(CreatePort(nullptr, 0))
{
    if (messagePort == nullptr && throwOnError)
        throw std::runtime_error("AOS::AmigaLib::MsgPortScope::MsgPortScope(bool) CreatePort(nullptr, 0) failed!");
}

MsgPortScope::~MsgPortScope()
{
    // DeletePort also frees the port's signal bit, so the task that created the port must destroy
    // it.
    if (messagePort != nullptr)
        DeletePort(messagePort);
}

}  // namespace AOS::AmigaLib
