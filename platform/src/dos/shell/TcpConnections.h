#ifndef STANDIN_DOS_SHELL_TCPCONNECTIONS_H
#define STANDIN_DOS_SHELL_TCPCONNECTIONS_H

// The host's TCP connections as the kernel counts them (its socket
// diagnostics), found by the number of the socket a process holds
// (/proc/PID/fd names it "socket:[N]").

#include <cstdint>
#include <map>
#include <set>

namespace standin::shell {

struct TcpConnection {
    // Open towards its peer: being made, or established (a connection whose
    // peer has closed its side has nothing more to wait for).
    bool open = false;
    std::uint64_t bytesReceived = 0;
    std::uint64_t bytesAcknowledged = 0;  // sent and acknowledged by the peer
};

// The connections among the sockets (IPv4 and IPv6); a socket that is no
// TCP connection is left out.
std::map<std::uint64_t, TcpConnection> tcpConnections(const std::set<std::uint64_t>& sockets);

}  // namespace standin::shell

#endif
