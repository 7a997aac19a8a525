/*
 * Ties a clipboard request to a C++ scope: allocated for the port on construction, freed on
 * destruction.
 */
#include "AOS/AmigaLib/IOClipReqScope.hpp"

#include <stdexcept>

#include <devices/clipboard.h>
#include <proto/exec.h>

namespace AOS::AmigaLib {

IOClipReqScope::IOClipReqScope(MsgPort* port, bool throwOnError)
    : clipRequest(reinterpret_cast<IOClipReq*>(CreateExtIO(port, sizeof(IOClipReq))))
{
    if (clipRequest == nullptr && throwOnError)
        throw std::runtime_error(
            "AOS::AmigaLib::IOClipReqScope::IOClipReqScope(MsgPort*, bool) CreateExtIO(..) failed!");
}

IOClipReqScope::~IOClipReqScope()
{
    // Pending I/O is neither aborted nor awaited here, so it must have finished before the scope
    // ends.
    if (clipRequest != nullptr)
        DeleteExtIO(reinterpret_cast<IORequest*>(clipRequest));
}

}  // namespace AOS::AmigaLib
