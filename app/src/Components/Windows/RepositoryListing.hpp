#pragma once

#include <string>

#include "Core/Repository.hpp"

namespace Components {

class AbstractRoot;

// What the add, clone and create dialogs do with the repository list.

// Appends a copy of the entry and returns the list's entry. A path already
// on the list (a trailing "/" does not count) gets the "already exists"
// requester with "_Back" over the window; a list that refuses the entry
// gets the message requester with failureText. Null in both cases.
const Repository* addToRepositoryList(const AbstractRoot& window, const Repository& repository,
                                      const std::string& failureText);

// Tells the program of the added entry (EventId::RepositoryAdded). With
// makeCurrent it first becomes the current repository, and
// EventId::CurrentRepositoryChanged follows.
void announceRepository(const Repository* entry, bool makeCurrent);

}  // namespace Components
