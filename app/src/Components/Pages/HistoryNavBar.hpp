#pragma once

#include "Components/Pages/HistoryView.hpp"
#include "Components/Pages/PlainPage.hpp"

namespace Components {

// The left side bar's "History" tab; it drives the history page (kept, not
// owned).
class HistoryNavBar : public PlainPage {
public:
    explicit HistoryNavBar(HistoryView& view) : PlainPage("History"), view(view) {}

    HistoryView& page() const { return view; }

private:
    HistoryView& view;
};

}  // namespace Components
