#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

class Repository;

namespace Components {

class UntrackedFileDeletion;

// Throws away the changes of tracked paths without destroying untracked
// content. A path new in the index has no HEAD version: it is unstaged and
// its file stays, untracked. The other paths are restored from HEAD, and so
// is the old path of a staged rename once the unstage gave it back to the
// index. A path is restored only when nothing untracked stands in its place
// (UntrackedInTheWay) that the user did not choose to delete: such paths
// are left as they are and named in one info line. Whatever the index does
// not hold is untracked, ignored or not: a file at a path the index did not
// hold when the action began (a staged deletion, a rename's old path) too.
// Of the untracked rows chosen for deletion, those standing in the way of a
// path to restore are deleted before the restore; one at the very path is
// not deleted at all, the restore replaces it; the rest are for the caller
// to delete once git restored (remainingDeletions). An ignored file is
// never a row, so never chosen: it always keeps its path in place.
// Every deletion of the action walks from the repository's drawer opened
// once, as the action begins (UntrackedFileDeletion).
// A submodule's drawer stands in no one's way: git restores its entry
// only, and an info line names those whose inside still differs.
class TrackedDiscard {
public:
    // outOfIndex: the paths to restore that the index does not hold (staged
    // deletions); deleting: the untracked rows the user chose to delete, in
    // list order; untrackedRows: the paths the list shows as untracked
    // (a nested repository's row ends in "/").
    TrackedDiscard(const Repository& repository, std::set<std::string> outOfIndex,
                   std::vector<std::string> deleting, std::set<std::string> untrackedRows = {});
    ~TrackedDiscard();

    // renames: whether some path to unstage is a staged rename's new name.
    // False when git refused the unstage or the restore: nothing after it
    // runs.
    bool run(const std::vector<std::string>& unstage, const std::vector<std::string>& checkout, bool renames);

    // The rows chosen for deletion that are neither deleted yet nor
    // replaced by a restore, in their order.
    std::vector<std::string> remainingDeletions() const;
    // Deletes them, from the drawer the action opened.
    void deleteRemaining();

private:
    bool chosen(const std::string& path) const;
    void deleteInTheWay(const std::vector<std::string>& paths);
    // An info line naming the restored submodules that still differ: git
    // set their entries and left their insides as they are.
    void reportSubmodulesLeft(const std::vector<std::string>& submodules) const;

    const Repository& repository;
    std::set<std::string> outOfIndex;
    std::vector<std::string> deleting;
    std::set<std::string> untrackedRows;
    std::set<std::string> settled;  // chosen rows deleted first or restored over
    // Opened when there is something to delete.
    std::unique_ptr<UntrackedFileDeletion> deletion;
};

}  // namespace Components
