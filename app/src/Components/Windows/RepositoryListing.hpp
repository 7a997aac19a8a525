#pragma once

#include <string>

#include "Core/Repository.hpp"

namespace Components {

class AbstractRoot;

// What the add, clone and create dialogs do with the repository list.

// Appends a copy of the entry and returns the list's entry. A path already
// on the list (a trailing "/" does not count) gets the "already exists"
// requester with "_Back" over the window; a list that refuses the entry
// gets the message requester with failureText; one it cannot store
// (refuseRepository) is refused. Null in these cases. A list that could not
// be saved after the addition is reported (reportListSave).
const Repository* addToRepositoryList(const AbstractRoot& window, const Repository& repository,
                                      const std::string& failureText);

// Refuses an entry the list file cannot store: an error line in the output
// log and a requester, each with failureText and the reason.
void refuseRepository(const AbstractRoot& window, const std::string& failureText, const std::string& path);

// After a change to the repository list: when its file could not be
// written, a requester over the window says where and why.
void reportListSave(const AbstractRoot& window);

// Tells the program of the added entry (EventId::RepositoryAdded). With
// makeCurrent it first becomes the current repository, and
// EventId::CurrentRepositoryChanged follows.
void announceRepository(const Repository* entry, bool makeCurrent);

}  // namespace Components
