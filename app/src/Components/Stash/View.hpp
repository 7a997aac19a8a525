#pragma once

#include "Components/Pages/PlainPage.hpp"

namespace Components::Stash {

// The stash page of the content page group.
class View : public PlainPage {
public:
    View() : PlainPage("Stash") {}
};

}  // namespace Components::Stash
