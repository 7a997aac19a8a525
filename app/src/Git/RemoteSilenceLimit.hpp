#pragma once

#include "AOS/Dos/ExecutionResult.hpp"
#include "AOS/Dos/HostSilenceLimit.hpp"
#include "Git/UserTransferSettings.hpp"

namespace Git {

// The limit on a silent remote for the transports that git has no limit of
// its own for: git:// waits for ever; curl's low-speed check would also
// end a transfer that moves slowly (a server's keep-alives while its hook
// runs) and starts only once a connection is made. The shell ends a
// remote-talking git once nothing has moved for the time: nothing received
// or acknowledged on its connections, no read or write of its programs and
// no work of theirs on the processor (compression), counting only while
// git's own programs run in its group: a hook, a credential helper or ssh
// (bounded by its own options) stops the count. git's http helpers are
// watched only while the user sets no low-speed limit of their own, which
// then wins.
class RemoteSilenceLimit {
public:
    static AOS::Dos::HostSilenceLimit forUser(const UserTransferSettings& user, int seconds);
};

}  // namespace Git
