#pragma once

#include <string>

#include <intuition/classusr.h>

#include "AOS/Identifier.hpp"
#include "Components/Windows/SelectListItemWindow.hpp"
#include "MUI/Root.hpp"

namespace Components {

// The .gitignore template picker. The left button puts the chosen
// template's name into the name target (a Text) and replaces the content
// target's text (a String or a TextEditor.mcc) with the template; the
// middle button appends a line feed and the template to that text. A target
// that is missing or of another class is left alone.
class SelectGitIgnoreTemplateWindow final : public SelectListItemWindow {
public:
    // The targets' objects are copied (a wrapper without one gives none);
    // they must outlive the picker.
    SelectGitIgnoreTemplateWindow(const AOS::Identifier& id, const std::string& title, const std::string& infoText,
                                  const MUI::Root& nameTarget, const MUI::Root& contentTarget,
                                  const std::string& leftLabel, const std::string& middleLabel);
    // The picker's usual identifier, title and info text with no targets
    // and a lone "_Ok": it only shows the templates.
    SelectGitIgnoreTemplateWindow();

protected:
    void OnLeftItemSelect(ULONG position, const std::string& item) override;
    void OnMiddleItemSelect(ULONG position, const std::string& item) override;

private:
    void showName(const std::string& name) const;

    Object* nameTarget;
    Object* contentTarget;
};

}  // namespace Components
