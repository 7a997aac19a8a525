#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {

// A drawer opened once, while the object lives, for deletions below it
// (OpenDeletionDrawer): each walks from that very drawer, never through a
// link, whatever becomes of the drawer's names meanwhile; the drawer's own
// name is not followed as a link when it is opened.
class DeletionDrawer {
public:
    // drawer: a platform path.
    explicit DeletionDrawer(const std::string& drawer);
    ~DeletionDrawer();
    DeletionDrawer(const DeletionDrawer&) = delete;
    DeletionDrawer& operator=(const DeletionDrawer&) = delete;

    bool opened() const { return opened_ != nullptr; }
    // Why it could not be opened, the platform's text.
    const std::string& reason() const { return reason_; }
    // The drawer's identity, as HeldDrawer::key() gives it for a hold on
    // that drawer; empty when it was not opened.
    const std::string& key() const { return key_; }

    // Deletes path (names from git, "/" between them) below the drawer; on
    // failure IoErr() says why.
    bool remove(const std::string& path) const;

private:
    APTR opened_ = nullptr;
    std::string reason_;
    std::string key_;
};

}  // namespace AOS::Dos
