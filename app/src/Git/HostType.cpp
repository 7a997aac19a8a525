/*
 * Maps a remote's host type to a lowercase name and to a logo, each through its own switch, so a
 * new type needs a case in both.
 */
#include "Core/Images.hpp"
#include "Git/TypedRemote.hpp"

namespace Git {

std::string hostTypeName(const TypedRemote::Type& type) {
    switch (type) {
    case TypedRemote::Type::Git:
        return "git";
    case TypedRemote::Type::GitHub:
        return "github";
    case TypedRemote::Type::GitLab:
        return "gitlab";
    case TypedRemote::Type::Bitbucket:
        return "bitbucket";
    default:
        return "undefined";
    }
}

// The logo table is ordered by file name, so the entry is picked by service.
const std::string& hostLogoImage(const TypedRemote::Type& type) {
    // Entry 0 serves a type without a case, like "undefined" above; the table must hold at least
    // five entries.
    switch (type) {
    case TypedRemote::Type::Bitbucket:
        return Images::HostLogos[1];
    case TypedRemote::Type::Git:
        return Images::HostLogos[2];
    case TypedRemote::Type::GitHub:
        return Images::HostLogos[3];
    case TypedRemote::Type::GitLab:
        return Images::HostLogos[4];
    default:
        return Images::HostLogos[0];
    }
}

} // namespace Git
