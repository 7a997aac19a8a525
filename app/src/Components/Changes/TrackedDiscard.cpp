/*
 * Runs one discard in a fixed order: unstage, pick up the old paths of renames, delete the chosen
 * untracked rows that block a path, check each path's place on disk, then restore the free ones.
 * run stops when git refuses the unstage or the restore; deleteRemaining then handles the chosen
 * rows still open. The set settled links the two: a row in it is not deleted again, nor deleted
 * once a restore has put a tracked file at its path.
 */
#include "Components/Changes/TrackedDiscard.hpp"

#include <algorithm>
#include <utility>

#include "AOS/SafeFormat.hpp"
#include "Components/Changes/SubmoduleDrawer.hpp"
#include "Components/Changes/UntrackedFileDeletion.hpp"
#include "Components/Changes/UntrackedInTheWay.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Repository.hpp"
#include "Git/CurrentStatus.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {

bool isTrackedInStatus(const Git::StatusFile& file)
{
    // Untracked needs both halves: no index status, and Untracked in the work tree.
    return !(file.indexStatus == Git::FileStatus::None && file.workTreeStatus == Git::FileStatus::Untracked);
}

// The paths a status lists as tracked; empty when it could not be read.
std::set<std::string> trackedInStatus(const Git::CurrentStatus& status)
{
    std::set<std::string> paths;
    for (const Git::StatusFile& file : status.files) {
        if (isTrackedInStatus(file)) {
            paths.emplace(file.file);
        }
    }
    return paths;
}

// Whether the untracked row lies inside the path's drawer, or is a file
// where one of the path's drawers belongs (a nested repository's row ends
// in "/").
bool standsInTheWayOf(const std::string& row, const std::string& path)
{
    // The added slash keeps whole names apart: row "ab" does not block path "a". Row "a/x" blocks
    // path "a", row "a" blocks "a/y", and row "lib/" is cut to "lib" so that it blocks "lib/z". A
    // row equal to the path gives false, since the restore replaces it.
    const std::string name = row.ends_with('/') ? row.substr(0, row.size() - 1) : row;
    return row.starts_with(path + "/") || path.starts_with(name + "/");
}

}  // namespace

TrackedDiscard::TrackedDiscard(const Repository& repository, std::set<std::string> outOfIndex,
                               std::vector<std::string> deleting, std::set<std::string> untrackedRows)
    : repository(repository),
      outOfIndex(std::move(outOfIndex)),
      deleting(std::move(deleting)),
      untrackedRows(std::move(untrackedRows))
{
    // The parameter has been moved from, so the member is asked. deletion stays null only when
    // deleting is empty, and then the loops that use it have no rows.
    if (!this->deleting.empty()) {
        deletion = std::make_unique<UntrackedFileDeletion>(
            repository.path, RepositoryManagerCore::instance().listedDrawer(repository.path));
    }
}

// Defined here, where UntrackedFileDeletion is complete: the header only declares it, and
// unique_ptr needs the full type to destroy it.
TrackedDiscard::~TrackedDiscard() = default;

bool TrackedDiscard::chosen(const std::string& path) const
{
    return std::find(deleting.begin(), deleting.end(), path) != deleting.end();
}

bool TrackedDiscard::run(const std::vector<std::string>& unstage, const std::vector<std::string>& checkout,
                         bool renames)
{
    std::vector<std::string> restore = checkout;
    if (!unstage.empty()) {
        // Unstaging a rename's new name gives its old one back to the index
        // as deleted: the paths tracked after the unstage and not before.
        std::set<std::string> before;
        if (renames) {
            const Git::CurrentStatus status = Git::ServiceManager().getStatus(repository);
            // If the first status could not be read, before would be empty and every tracked path
            // would look newly returned, so the comparison is given up.
            renames = status.error.empty();
            before = trackedInStatus(status);
        }
        if (!Git::ServiceManager().restore(repository, unstage)) {
            return false;
        }
        if (renames) {
            const Git::CurrentStatus status = Git::ServiceManager().getStatus(repository);
            for (const std::string& path : trackedInStatus(status)) {
                // Example: before holds new.c and the unstage brings back old.c, so old.c joins
                // restore. It joins outOfIndex as well, so that a file already standing at old.c
                // counts as untracked and, unless chosen for deletion, is not overwritten.
                if (before.count(path) == 0 && std::find(restore.begin(), restore.end(), path) == restore.end()) {
                    restore.push_back(path);
                    outOfIndex.insert(path);
                }
            }
        }
    }

    // Must come before the checks below: what is deleted here no longer blocks its path.
    deleteInTheWay(restore);
    std::vector<std::string> taken;
    std::vector<std::string> left;
    std::vector<std::string> submodules;
    for (const std::string& path : restore) {
        // A chosen row at the very path does not count as blocking: the user gave it up, and the
        // restore overwrites it.
        const bool untrackedAtPath = outOfIndex.count(path) != 0 && !chosen(path);
        // A nested repository listed untracked, or one at a path the index
        // no longer holds, is no submodule of this one.
        if (outOfIndex.count(path) == 0 && untrackedRows.count(path + "/") == 0 &&
            isSubmoduleDrawer(repository.path, path)) {
            // Taken without asking untrackedInTheWay, which would find the submodule's own files
            // and hold the path back.
            submodules.push_back(path);
            taken.push_back(path);
        } else if (!untrackedInTheWay(repository.path, path, untrackedAtPath)) {
            taken.push_back(path);
        } else if (std::find(left.begin(), left.end(), path) == left.end()) {
            left.push_back(path);
        }
    }
    if (!left.empty()) {
        std::string names;
        for (const std::string& path : left) {
            names += (names.empty() ? "" : ", ") + literalText(path);
        }
        EventBus::instance().publish(
            EventId::LogInfo, StringEventArgument("Left in place (untracked files in the way): " + names, true));
    }
    if (!taken.empty() && !Git::ServiceManager().discard(repository, taken)) {
        return false;
    }
    // Only after the restore worked: a chosen row at a restored path now names the tracked file,
    // which deleteRemaining must not remove.
    settled.insert(taken.begin(), taken.end());
    reportSubmodulesLeft(submodules);
    return true;
}

void TrackedDiscard::reportSubmodulesLeft(const std::vector<std::string>& submodules) const
{
    if (submodules.empty()) {
        return;
    }
    const Git::CurrentStatus status = Git::ServiceManager().getStatus(repository);
    std::string names;
    for (const Git::StatusFile& file : status.files) {
        if (std::find(submodules.begin(), submodules.end(), file.file) != submodules.end()) {
            names += (names.empty() ? "" : ", ") + literalText(std::string(file.file));
        }
    }
    if (!names.empty()) {
        EventBus::instance().publish(
            EventId::LogInfo,
            StringEventArgument("Left as it is inside (a submodule, which git does not discard into): " + names,
                                true));
    }
}

void TrackedDiscard::deleteInTheWay(const std::vector<std::string>& paths)
{
    for (const std::string& row : deleting) {
        if (settled.count(row) != 0) {
            continue;
        }
        const bool inTheWay = std::any_of(paths.begin(), paths.end(), [&row](const std::string& path) {
            return standsInTheWayOf(row, path);
        });
        if (inTheWay) {
            // Deleted or not: a failure has had its error line, and what
            // is left keeps the path in place.
            deletion->remove(row);
            settled.insert(row);
        }
    }
}

std::vector<std::string> TrackedDiscard::remainingDeletions() const
{
    std::vector<std::string> remaining;
    for (const std::string& row : deleting) {
        if (settled.count(row) == 0) {
            remaining.push_back(row);
        }
    }
    return remaining;
}

void TrackedDiscard::deleteRemaining()
{
    // The loop runs over a copy, so adding to settled does not disturb it.
    for (const std::string& row : remainingDeletions()) {
        deletion->remove(row);
        settled.insert(row);
    }
}

}  // namespace Components
