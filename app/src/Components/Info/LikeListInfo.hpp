#pragma once

#include <string>

#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// A box framed like an empty read-only list with one centred label in it,
// shown in place of a list that has no entries.
class LikeListInfo : public Root<MUI::Group> {
public:
    explicit LikeListInfo(const std::string& label);

    const MUI::Group& root() const override { return group; }

private:
    MUI::Group group;
};

}  // namespace Components
