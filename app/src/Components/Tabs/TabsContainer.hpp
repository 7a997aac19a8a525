#pragma once

#include <string>
#include <vector>

#include "Components/Root.hpp"
#include "MUI/Group.hpp"
#include "MUI/Title.hpp"

namespace Components {

// A row of tab titles over a page group: the toolkit shows the page of the
// title the user clicks. The page of tab n has the index n.
class TabsContainer final : public Root<MUI::Group> {
public:
    // One tab: its text, and the wrapper of its page's object (the wrapper
    // stays the owner's; the object passes to the page group).
    struct Tab {
        std::string title;
        const MUI::Group* page;
    };

    // One title and one page per tab, in vector order; the pages exist
    // already, the titles are copied.
    explicit TabsContainer(const std::vector<Tab>& tabs);

    const MUI::Group& root() const override { return pages; }

    const MUI::Title& getTitle() const { return title; }

private:
    MUI::Title title;
    MUI::Group pages;
};

}  // namespace Components
