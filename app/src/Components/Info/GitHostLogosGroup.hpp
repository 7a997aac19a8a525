#pragma once

#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The hosting services' logos, one page per Git::TypedRemote::Type (page 0,
// an undefined remote, shows no picture); the owner shows the page of the
// remote it displays.
class GitHostLogosGroup final : public Root<MUI::Group> {
public:
    GitHostLogosGroup();

    const MUI::Group& root() const override { return group; }

private:
    MUI::Group group;
};

}  // namespace Components
