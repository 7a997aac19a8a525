/*
 * Turns the search for a symbolic link along a path into a refusal text, which the second function
 * publishes as an error line and reduces to a yes or no.
 */
#include "Components/RepositoryPathCheck.hpp"

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/SoftLinkInPath.hpp"
#include "AOS/SafeFormat.hpp"
#include "Core/EventArguments/StringEventArgument.hpp"
#include "Core/EventBus.hpp"

namespace Components {

std::string beyondLinkReason(const std::string& repositoryDirectory, const std::string& path)
{
    std::string link;
    // True leaves the reason empty, which lets the path pass. On false, a filled link names the
    // one in the way, while an empty link means the look itself failed.
    if (AOS::Dos::softLinkInPath(repositoryDirectory, path, link)) {
        return {};
    }
    if (!link.empty()) {
        return safeFormat("{} is beyond the symbolic link {}: nothing was done. Refresh shows the files as they "
                          "are now.",
                          literalText(path), literalText(link));
    }
    return safeFormat("{} cannot be looked at: {}. Nothing was done.", literalText(path),
                      AOS::Dos::Library::LastFailureText());
}

bool checkRepositoryPath(const std::string& repositoryDirectory, const std::string& path)
{
    const std::string reason = beyondLinkReason(repositoryDirectory, path);
    if (reason.empty()) {
        return true;
    }
    EventBus::instance().publish(EventId::LogError, StringEventArgument(reason, true));
    return false;
}

}  // namespace Components
