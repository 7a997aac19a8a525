#pragma once

#include <string>

#include "Components/Root.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A page that so far shows only its title: a group holding one text.
class PlainPage : public Root<MUI::Group> {
public:
    const MUI::Group& root() const override { return group; }
    const std::string& title() const { return titleText; }

protected:
    explicit PlainPage(const std::string& title);
    ~PlainPage() = default;

    // Puts an object below the title; only while the page is not shown.
    void addBody(Object* body) { group.AddTail(body); }

private:
    const std::string titleText;
    MUI::Text heading;
    MUI::Group group;
};

}  // namespace Components
