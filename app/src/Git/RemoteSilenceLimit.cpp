#include "Git/RemoteSilenceLimit.hpp"

namespace Git {

AOS::Dos::HostSilenceLimit RemoteSilenceLimit::forUser(const UserTransferSettings& user, int seconds)
{
    // git itself speaks git:// (clone, fetch, push and their index-pack).
    AOS::Dos::HostSilenceLimit limit{seconds, {"git"}};
    if (!user.lowSpeed) {
        for (const char* helper : {"git-remote-http", "git-remote-https", "git-remote-ftp", "git-remote-ftps"}) {
            limit.programs.emplace_back(helper);
        }
    }
    return limit;
}

}  // namespace Git
