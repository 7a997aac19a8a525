#pragma once

#include "Components/Pages/PlainPage.hpp"

namespace Components {

// The history page of the content page group.
class HistoryView : public PlainPage {
public:
    HistoryView() : PlainPage("History") {}
};

}  // namespace Components
