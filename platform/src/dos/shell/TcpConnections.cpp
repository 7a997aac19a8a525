/*
 * Asks the kernel over a netlink socket for a dump of its TCP sockets, one address family at a
 * time, and keeps those whose inode number the caller named. State and byte counters come from the
 * same answer. A failure on the way is silent and leaves what was gathered so far, so an absent
 * entry can also mean that the kernel gave no answer.
 */
#include "dos/shell/TcpConnections.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin::shell {

namespace {

// TCP states as the kernel numbers them.
constexpr unsigned char TcpEstablished = 1;
constexpr unsigned char TcpSynSent = 2;
constexpr unsigned char TcpProtocol = 6;

// Owns the descriptor and closes it on every way out of readFamily; a copy would close it twice.
class NetlinkSocket {
public:
    NetlinkSocket() : fd_(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~NetlinkSocket()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads one family's TCP connections with their counters into found.
void readFamily(unsigned char family, const std::set<std::uint64_t>& sockets,
                std::map<std::uint64_t, TcpConnection>& found)
{
    const NetlinkSocket link;
    if (link.get() < 0) {
        return;
    }
    // Header and request travel as one message, and nlmsg_len covers both.
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = family;
    message.request.sdiag_protocol = TcpProtocol;
    // Every state is asked for, so a closing connection is reported too, with open false.
    message.request.idiag_states = ~0U;
    // Extension N is asked for by bit N - 1; without it the answers carry no counters.
    message.request.idiag_ext = 1U << (INET_DIAG_INFO - 1);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(link.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
        return;
    }
    // Aligned because the headers are read in place. One recv can bring several messages, and a
    // dump can take several recvs.
    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        const ssize_t length = ::recv(link.get(), buffer, sizeof buffer, 0);
        if (length <= 0) {
            return;
        }
        auto remaining = static_cast<unsigned int>(length);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining)) {
            // The usual end of the dump is NLMSG_DONE; without this test the next recv would
            // block.
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                return;
            }
            const auto* diag = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
            if (sockets.count(diag->idiag_inode) == 0) {
                continue;
            }
            TcpConnection connection;
            connection.open = diag->idiag_state == TcpEstablished || diag->idiag_state == TcpSynSent;
            // What is left of the message behind the fixed part is the room its attributes take.
            auto attributeLength = static_cast<unsigned int>(header->nlmsg_len - NLMSG_LENGTH(sizeof *diag));
            for (auto* attribute = reinterpret_cast<rtattr*>(const_cast<inet_diag_msg*>(diag) + 1);
                 RTA_OK(attribute, attributeLength); attribute = RTA_NEXT(attribute, attributeLength)) {
                if (attribute->rta_type != INET_DIAG_INFO) {
                    continue;
                }
                // An older kernel's record is shorter: what it lacks stays 0.
                tcp_info info{};
                // A record longer than the tcp_info known here is cut at its size.
                std::memcpy(&info, RTA_DATA(attribute), std::min<std::size_t>(RTA_PAYLOAD(attribute), sizeof info));
                connection.bytesReceived = info.tcpi_bytes_received;
                connection.bytesAcknowledged = info.tcpi_bytes_acked;
            }
            // Stored even when no counters came with it; they are 0 then.
            found[diag->idiag_inode] = connection;
        }
    }
}

}  // namespace

// An empty set is answered without asking the kernel.
std::map<std::uint64_t, TcpConnection> tcpConnections(const std::set<std::uint64_t>& sockets)
{
    std::map<std::uint64_t, TcpConnection> found;
    if (!sockets.empty()) {
        readFamily(AF_INET, sockets, found);
        readFamily(AF_INET6, sockets, found);
    }
    return found;
}

}  // namespace standin::shell
