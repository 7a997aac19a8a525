/*
 * Reads and replaces a repository's ignore file through the Dos helpers and turns their outcome
 * into a state or a reason for the user. read looks at the kind of entry first, then at the size,
 * and hands over the text only when both pass. write leaves the link check to replaceFileText and
 * maps its error code back to a kind, so that both word the same obstacle alike.
 */
#include "AOS/GitIgnoreFile.hpp"

#include <exec/types.h>

#include "AOS/Dos/FileReplacement.hpp"
#include "AOS/Dos/RegularFile.hpp"
#include "AOS/FileUtils.hpp"

namespace GitIgnoreFile {

namespace {

using AOS::Dos::RegularFile::Kind;

std::string refusal(const std::string& repositoryPath, Kind kind, const std::string& systemReason)
{
    const std::string shown = path(repositoryPath);
    switch (kind) {
    case Kind::Link:
        return shown + " is a symbolic link: it is neither read nor written";
    case Kind::Other:
        return shown + " is not a plain file: it is neither read nor written";
    // A plain file that failed to be read or written lands here, where only the system's reason
    // can tell why.
    default:
        return shown + ": " + systemReason;
    }
}

}  // namespace

std::string path(const std::string& repositoryPath) { return FileUtils::addPathSeparator(repositoryPath) + Name; }

Reading read(const std::string& repositoryPath)
{
    Reading reading;
    AOS::Dos::RegularFile::Reading file = AOS::Dos::RegularFile::read(path(repositoryPath), SizeLimit);
    // A fresh Reading already says Missing, with no text and no reason.
    if (file.kind == Kind::Missing)
        return reading;
    // Holds for both failing branches below; only the last one raises it to Read.
    reading.state = State::Refused;
    if (file.kind != Kind::Regular || !file.reason.empty()) {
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
    // Written whole beside the old file and swapped in: a write that fails
    // half-way leaves the old rules as they were.
    LONG error = 0;
    std::string systemReason;
    if (AOS::Dos::replaceFileText(path(repositoryPath), text, AOS::Dos::AtLink::Refuse, error, systemReason))
        return true;
    // The error code only selects the wording; systemReason appears just when the kind has no
    // fixed text.
    reason = refusal(repositoryPath, AOS::Dos::RegularFile::kindOf(error), systemReason);
    return false;
}

}  // namespace GitIgnoreFile
