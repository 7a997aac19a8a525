#pragma once

#include <string>
#include <vector>

#include "Components/Windows/PlainWindow.hpp"
#include "MUI/List.hpp"

namespace Components {

// A window that shows a list of items (file names) it was opened with.
class ListWindowRoot : public PlainWindow {
public:
    // Keeps the items, fills the list (quiet while filling) and opens the
    // window; with no item it tells the user "No file(s) selected." instead.
    void open(const std::vector<std::string>& items);
    const std::vector<std::string>& items() const { return kept; }
    const MUI::List& itemList() const { return list; }

protected:
    ListWindowRoot(const std::string& title, const AOS::Identifier& id);
    ~ListWindowRoot() = default;

private:
    std::vector<std::string> kept;
    MUI::List list;
};

}  // namespace Components
