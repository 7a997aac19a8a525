#pragma once

#include <string>

#include "Components/Buttons/BasicButton.hpp"
#include "Components/MCC/HistoryListRow.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"

namespace Components {

// The history page's "...": copies the shown commit's subject, author or
// hash to the clipboard, or checks the commit out (no question asked,
// nothing refreshed: the next refresh shows the new HEAD).
class LogActionButton : public BasicButton {
public:
    enum MenuItem : ULONG { CheckoutCommit = 1, CopyAuthor = 2, CopySha = 3, CopyMessage = 4 };

    LogActionButton();

    ULONG OnClick() override;

    // The commit the menu acts on.
    void setCommit(const MCC::HistoryListRow& row);

    const std::string& getHash() const { return hash; }
    const std::string& getMessage() const { return message; }
    const std::string& getAuthor() const { return author; }
    const MUI::Menustrip& getMenu() const { return popup; }

private:
    ULONG checkoutId = CheckoutCommit;
    ULONG copyAuthorId = CopyAuthor;
    ULONG copyHashId = CopySha;
    ULONG copyMessageId = CopyMessage;
    std::string hash;
    std::string message;
    std::string author;
    MUI::Menustrip popup;
    // The strip is never added to a tree: the button disposes it.
    MUI::ObjectScope popupScope;
};

}  // namespace Components
