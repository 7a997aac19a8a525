#include "Components/Windows/ListWindowRoot.hpp"

#include "Components/Requesters/Requesters.hpp"
#include "Core/Text.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components {

ListWindowRoot::ListWindowRoot(const std::string& title, const AOS::Identifier& id)
    : PlainWindow(title, id), list(MUI::ListBuilder().object())
{
    content().AddTail(list);
}

void ListWindowRoot::open(const std::vector<std::string>& items)
{
    if (items.empty()) {
        messageRequest(*this, Text::Errors[14]);
        return;
    }
    // The list keeps pointers to the texts: they are cleared out of it
    // before the kept items change.
    list.setQuiet(true);
    list.Clear();
    kept = items;
    for (const std::string& item : kept) {
        list.InsertSingleBottom(item);
    }
    list.setQuiet(false);
    Open();
}

}  // namespace Components
