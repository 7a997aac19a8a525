#pragma once

#include <string>

#include "AOS/Dos/DeletionDrawer.hpp"

namespace Components {

// Deletes untracked files and drawers of the repository in the drawer,
// exactly as listed. The repository's drawer is opened once, when the
// object is made, never through a link at its own name, and only when it
// is the drawer git listed the files in; every deletion walks from that
// opened drawer, so that nothing done to the names meanwhile (the drawer
// swapped for a link or another drawer) leads one out. A look-alike never
// stands in for a file, nor does what a path beyond a symbolic link leads
// to (refused as RepositoryPathCheck says), nor a drawer that became a link
// after that check (the deletion walks the drawers without following
// links). The output log gets each call as an info line, or an error line
// with the platform's reason when it fails (a file that is gone, a drawer
// that is not empty, the repository's drawer not the one listed), and then
// nothing else is touched.
class UntrackedFileDeletion {
public:
    // listedDrawer: the key of the drawer git listed the files in
    // (Git::CurrentStatus::drawer); empty when git ran in no drawer it held,
    // and then the drawer is taken as its name finds it.
    UntrackedFileDeletion(const std::string& repositoryDirectory, const std::string& listedDrawer);

    // True when path was deleted.
    bool remove(const std::string& path) const;

private:
    std::string repositoryDirectory;
    AOS::Dos::DeletionDrawer drawer;
    // Why nothing can be deleted here; empty when the drawer is the listed one.
    std::string refusal;
};

}  // namespace Components
