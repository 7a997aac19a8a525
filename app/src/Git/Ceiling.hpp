#pragma once

#include <memory>
#include <string>

#include "AOS/Dos/HeldDrawer.hpp"

namespace Git {

// What keeps git in a drawer, for as long as the object lives: the drawer
// held open, which git starts in itself (drawer()), and the value of
// GIT_CEILING_DIRECTORIES. git looks for its repository from its directory
// upwards and stops below the drawers of that list. It reads its directory
// once, then resolves each entry of the list and compares the two as texts.
// Both entries are names of holds (HeldDrawer), which lead to the held
// drawers until git and every program it starts have ended: the drawer the
// listed one lies in, found by its name, and the drawer held for git (what
// the last name leads to in it, never that drawer or one above it) followed
// by "..". Whether the drawer is moved, exchanged with another or with a
// link before git reads its directory or after: read inside the drawer
// above, git stops below that one; read elsewhere, below wherever the held
// drawer is by then, or nowhere near the drawer above. git works in the
// drawer's own repository or in none, never in one around the drawer the
// list names. The list is parted by ":", which the holds' names never hold.
//
// Where the host gives no names of holds (no /proc), a drawer whose path
// holds no ":" is named by its path, "/.." after it, and git starts in the
// drawer by name; one whose path holds ":" cannot be named at all. A drawer
// that cannot be held for any other reason (gone, not a drawer) gets no
// value: its name may lead anywhere by the time git would start.
class Ceiling {
public:
    // drawer: a platform path.
    explicit Ceiling(const std::string& drawer);

    // Empty when no value keeps git in the drawer: reason() says why, as the
    // end of a sentence.
    const std::string& value() const { return value_; }
    const std::string& reason() const { return reason_; }
    // The held drawer for git to start in; null where it is not held.
    const AOS::Dos::HeldDrawer* drawer() const { return held_.get(); }

private:
    std::unique_ptr<AOS::Dos::HeldDrawer> held_;
    std::unique_ptr<AOS::Dos::HeldDrawer> parent_;
    std::string value_;
    std::string reason_;
};

}  // namespace Git
