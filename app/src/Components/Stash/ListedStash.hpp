#pragma once

#include <optional>
#include <string>
#include <vector>

#include "MUI/List.hpp"

namespace Components {
class AbstractRoot;
}

namespace Components::Stash {

// The stash of the list's active row: its id and message, and its commit as
// read with the list.
struct ListedStash {
    std::string id;
    std::string message;
    std::string commit;
};

// The active row of the stash list, or nothing while no row is active.
// commits holds the listed commit of each row, by position.
std::optional<ListedStash> activeStash(const MUI::List& list, const std::vector<std::string>& commits);

// The actions on one listed stash that ask first.
enum class StashAction { Apply, Pop, Drop };

// Asks the action's question over the button's window. On yes, and only when
// the row's id still names the row's stash, runs the action on the current
// repository and publishes its event. A stale row runs nothing: an error
// line says so and the list reloads.
void runConfirmed(const AbstractRoot& button, const ListedStash& stash, StashAction action);

}  // namespace Components::Stash
