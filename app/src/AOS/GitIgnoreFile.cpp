#include "AOS/GitIgnoreFile.hpp"

#include <dos/regularfile.h>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/FileUtils.hpp"

namespace GitIgnoreFile {

namespace {

const std::string Name = ".gitignore";

// The drawer is found as the platform finds it; the name is then added on
// the host side, so that no look-alike of it can be taken.
std::string hostFile(const std::string& repositoryPath)
{
    std::string drawer = AOS::Dos::hostPath(repositoryPath);
    if (drawer.empty() || drawer.back() != '/')
        drawer += '/';
    return drawer + Name;
}

std::string refusal(const std::string& repositoryPath, RegularFile::Kind kind, const std::string& systemReason)
{
    const std::string shown = path(repositoryPath);
    switch (kind) {
    case RegularFile::Kind::Link:
        return shown + " is a symbolic link: it is neither read nor written";
    case RegularFile::Kind::Other:
        return shown + " is not a plain file: it is neither read nor written";
    default:
        return shown + ": " + systemReason;
    }
}

}  // namespace

std::string path(const std::string& repositoryPath) { return FileUtils::addPathSeparator(repositoryPath) + Name; }

Reading read(const std::string& repositoryPath)
{
    Reading reading;
    RegularFile::Reading file = RegularFile::read(hostFile(repositoryPath), SizeLimit);
    if (file.kind == RegularFile::Kind::Missing)
        return reading;
    reading.state = State::Refused;
    if (file.kind != RegularFile::Kind::Regular || !file.reason.empty()) {
        reading.reason = refusal(repositoryPath, file.kind, file.reason);
    } else if (file.cut) {
        reading.reason = path(repositoryPath) + " is larger than " + std::to_string(SizeLimit) + " bytes";
    } else {
        reading.state = State::Read;
        reading.text = std::move(file.text);
    }
    return reading;
}

bool write(const std::string& repositoryPath, const std::string& text, std::string& reason)
{
    RegularFile::Kind kind = RegularFile::Kind::Missing;
    std::string systemReason;
    if (RegularFile::write(hostFile(repositoryPath), text, kind, systemReason))
        return true;
    reason = refusal(repositoryPath, kind, systemReason);
    return false;
}

}  // namespace GitIgnoreFile
