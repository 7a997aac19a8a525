/*
 * Deletes listed paths one at a time and logs the outcome. The constructor settles once whether
 * the opened drawer may be used and keeps the answer in refusal; remove asks that first, then the
 * path check, and only then the drawer. A failed remove returns false and leaves it to the caller
 * whether to go on with other paths.
 */
#include "Components/Changes/UntrackedFileDeletion.hpp"

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/RepositoryPathCheck.hpp"
#include "Core/EventBus.hpp"

namespace Components {

namespace {

// Said of a file that went after the list was read.
const std::string GoneNote = " The file is gone: Refresh shows the files as they are now.";

}  // namespace

UntrackedFileDeletion::UntrackedFileDeletion(const std::string& repositoryDirectory, const std::string& listedDrawer)
    : repositoryDirectory(repositoryDirectory), drawer(repositoryDirectory)
{
    if (!drawer.opened()) {
        refusal = "the repository's drawer could not be opened: " + drawer.reason() + ".";
    } else if (!listedDrawer.empty() && drawer.key() != listedDrawer) {
        refusal = "the repository's drawer is no longer the one its files were listed in: nothing was deleted. "
                  "Refresh shows the files as they are now.";
    }
}

bool UntrackedFileDeletion::remove(const std::string& path) const
{
    const std::string call = safeFormat("dos.library::DeleteFile({})", literalText(path));
    EventBus& bus = EventBus::instance();
    // A refusal holds for the object's whole life: each path is logged as failed and none is
    // deleted.
    if (!refusal.empty()) {
        bus.publish(EventId::LogError, StringEventArgument(call + " failed: " + refusal, true));
        return false;
    }
    if (!checkRepositoryPath(repositoryDirectory, path)) {
        return false;
    }
    // The check above names a link that was there; the deletion itself
    // never follows one that took a drawer's place since.
    if (drawer.remove(path)) {
        bus.publish(EventId::LogInfo, StringEventArgument(call, true));
        return true;
    }
    // IoErr() is read at once, before building the message can make a dos call that changes it.
    const bool gone = IoErr() == ERROR_OBJECT_NOT_FOUND;
    bus.publish(EventId::LogError,
                StringEventArgument(call + " failed: " + AOS::Dos::Library::LastFailureText() + "." +
                                        (gone ? GoneNote : std::string()),
                                    true));
    return false;
}

}  // namespace Components
