#include "Shell/ConsoleMountScope.hpp"

ULONG ShellService_HandleSignals(MsgPort* /*servicePort*/, ULONG /*receivedSignals*/)
{
    // No service exists yet, so there is nothing to handle.
    return 0;
}
