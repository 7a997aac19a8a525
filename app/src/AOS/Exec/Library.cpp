/*
 * Asks exec for a task, by name or, with a null name, for the caller itself.
 */
#include "AOS/Exec/Library.hpp"

#include <exec/tasks.h>
#include <proto/exec.h>

#include "AOS/SafeFormat.hpp"

namespace AOS::Exec {

Task* Library::FindTask()
{
    return ::FindTask(nullptr);
}

Task* Library::FindTask(const std::string& name)
{
    // The task may end at any time after the call, so the pointer can go stale.
    return ::FindTask(name.c_str());
}

std::string Library::TaskAddressText()
{
    return pointerToString(FindTask());
}

}  // namespace AOS::Exec
