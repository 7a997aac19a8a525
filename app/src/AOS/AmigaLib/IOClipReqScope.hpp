#pragma once

struct MsgPort;
struct IOClipReq;

namespace AOS::AmigaLib {

// One clipboard I/O request on the given reply port (CreateExtIO). When
// creation fails the request is null, or, with throwOnError,
// std::runtime_error is thrown.
class IOClipReqScope {
public:
    IOClipReqScope(MsgPort* port, bool throwOnError);
    ~IOClipReqScope();

    IOClipReqScope(const IOClipReqScope&) = delete;
    IOClipReqScope& operator=(const IOClipReqScope&) = delete;

    IOClipReq* request() const { return clipRequest; }

private:
    IOClipReq* clipRequest;
};

}  // namespace AOS::AmigaLib
