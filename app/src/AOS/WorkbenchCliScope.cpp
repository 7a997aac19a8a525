/*
 * Copies the Workbench process's pr_CLI into this process and sets the field back to zero at the
 * end.
 */
#include "AOS/WorkbenchCliScope.hpp"

#include <dos/dosextens.h>
#include <proto/exec.h>

#include "AOS/Dos/Library.hpp"

WorkbenchCliScope::WorkbenchCliScope()
{
    Process* const own = AOS::Dos::Library::ThisProcess();
    if (own == nullptr || own->pr_CLI != 0)
        return;

    // Holds off task switching, so that the process found cannot end before its pr_CLI is read.
    Forbid();
    if (Process* const workbench = AOS::Dos::Library::FindProcess("Workbench");
        workbench != nullptr && workbench->pr_CLI != 0) {
        own->pr_CLI = workbench->pr_CLI;
        process = own;
    }
    Permit();
}

WorkbenchCliScope::~WorkbenchCliScope()
{
    if (process != nullptr)
        process->pr_CLI = 0;
}
