/*
 * Opens a drawer once and runs each deletion against that handle until the destructor closes it.
 */
#include "AOS/Dos/DeletionDrawer.hpp"

#include <dos/deleteindrawer.h>

#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

DeletionDrawer::DeletionDrawer(const std::string& drawer)
{
    opened_ = OpenDeletionDrawer(drawer.c_str());
    if (opened_ == nullptr) {
        reason_ = Library::LastFailureText();
        return;
    }
    char key[64];
    // Without a key the drawer still counts as opened; key() is then empty.
    if (DeletionDrawerKey(opened_, key, sizeof key) != 0) {
        key_ = key;
    }
}

DeletionDrawer::~DeletionDrawer()
{
    CloseDeletionDrawer(opened_);
}

bool DeletionDrawer::remove(const std::string& path) const
{
    return DeleteInOpenedDrawer(opened_, path.c_str()) != 0;
}

}  // namespace AOS::Dos
