#pragma once

struct MsgPort;

namespace AOS::AmigaLib {

// An unnamed message port from the link library's CreatePort. When creation
// fails the port is null, or, with throwOnError, std::runtime_error is thrown.
class MsgPortScope {
public:
    explicit MsgPortScope(bool throwOnError);
    ~MsgPortScope();

    MsgPortScope(const MsgPortScope&) = delete;
    MsgPortScope& operator=(const MsgPortScope&) = delete;

    MsgPort* port() const { return messagePort; }

private:
    MsgPort* messagePort;
};

}  // namespace AOS::AmigaLib
