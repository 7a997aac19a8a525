#pragma once

#include "Components/Pages/PlainPage.hpp"
#include "Components/Stash/View.hpp"

namespace Components {

// The left side bar's "Stash" tab; it drives the stash page (kept, not
// owned).
class StashNavBar : public PlainPage {
public:
    explicit StashNavBar(Stash::View& view) : PlainPage("Stash"), view(view) {}

    Stash::View& page() const { return view; }

private:
    Stash::View& view;
};

}  // namespace Components
