#pragma once

#include "Components/Diff/FileDiffView.hpp"
#include "Components/Pages/PlainPage.hpp"

namespace Components {

// The history page of the content page group: so far its title and the
// history's diff pane.
class HistoryView : public PlainPage {
public:
    HistoryView() : PlainPage("History"), diffView(false) { addBody(diffView.object()); }

    FileDiffView& getDiffView() { return diffView; }

private:
    FileDiffView diffView;
};

}  // namespace Components
