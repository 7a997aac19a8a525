/*
 * Turns a pick in the base class's list into text in two MUI objects given by the caller: the
 * template's name goes to one, its content to the other. Both item handlers run showName first,
 * then fetch the content by name from the template manager. The class of a target is tested at
 * each pick, not at construction.
 */
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"

#include "Components/WindowIds.hpp"
#include "Core/GitIgnoreFilesManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/Core/MuiObject.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/TextEditor.hpp"

namespace Components {

namespace {

// The null test comes first, so a missing target never reaches the class test.
bool isString(const Object* target)
{
    return target != nullptr && MUI::isInstanceOf(target, MUIC_String);
}

bool isTextEditor(const Object* target)
{
    return target != nullptr && MUI::isInstanceOf(target, MUIC_TextEditor);
}

}  // namespace

SelectGitIgnoreTemplateWindow::SelectGitIgnoreTemplateWindow(const AOS::Identifier& id, const std::string& title,
                                                             const std::string& infoText,
                                                             const MUI::Root& nameTarget,
                                                             const MUI::Root& contentTarget,
                                                             const std::string& leftLabel,
                                                             const std::string& middleLabel)
    : SelectListItemWindow(id, title, infoText, &GitIgnoreFilesManagerCore::instance(), leftLabel, middleLabel),
      nameTarget(nameTarget.object()),
      contentTarget(contentTarget.object())
{
}

// The empty roots leave both targets null, so a pick fails each class test and changes nothing.
SelectGitIgnoreTemplateWindow::SelectGitIgnoreTemplateWindow()
    : SelectGitIgnoreTemplateWindow(WindowIds::SelectGitIgnoreTemplate, Text::Labels[192], Text::Labels[14],
                                    MUI::Root(), MUI::Root(), std::string(), std::string())
{
}

void SelectGitIgnoreTemplateWindow::showName(const std::string& name) const
{
    if (nameTarget != nullptr && MUI::isInstanceOf(nameTarget, MUIC_Text)) {
        MUI::Text(nameTarget).setContents(name);
    }
}

void SelectGitIgnoreTemplateWindow::OnLeftItemSelect(ULONG /*position*/, const std::string& item)
{
    showName(item);
    // By now showName has already set the name target to the empty text; the content target keeps
    // what it had.
    if (item.empty()) {
        return;
    }
    if (isString(contentTarget)) {
        MUI::String(contentTarget).setContents(GitIgnoreFilesManagerCore::instance().getContent(item));
    }
    if (isTextEditor(contentTarget)) {
        MUI::TextEditor(contentTarget).setContents(GitIgnoreFilesManagerCore::instance().getContent(item));
    }
}

void SelectGitIgnoreTemplateWindow::OnMiddleItemSelect(ULONG /*position*/, const std::string& item)
{
    showName(item);
    if (item.empty()) {
        return;
    }
    if (isString(contentTarget)) {
        MUI::String target(contentTarget);
        // The line feed is added whatever the old text is: "a" and a template "b" give "a", line
        // feed, "b", and an empty field gives a text that starts with a line feed.
        target.setContents(target.getContents() + "\n" + GitIgnoreFilesManagerCore::instance().getContent(item));
    }
    if (isTextEditor(contentTarget)) {
        MUI::TextEditor target(contentTarget);
        // The editor's present text is read back first, so what the user typed there stays ahead
        // of the template.
        target.setContents(target.ExportText() + "\n" + GitIgnoreFilesManagerCore::instance().getContent(item));
    }
}

}  // namespace Components
