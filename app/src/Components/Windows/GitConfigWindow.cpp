/*
 * Edits three global git settings, with git itself as the store: open loads them into the fields,
 * and the save click writes them back. The base class makes the name and e-mail fields and the
 * buttons; this class adds the default branch field and lays everything out. Callers should use
 * open rather than the inherited Open, since only the former loads the current values.
 */
#include "Components/Windows/GitConfigWindow.hpp"

#include <libraries/mui.h>

#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "Components/Windows/PathFields.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
// Loading and saving share these keys, so each field is written back to the key it was read from.
const std::string UserName = "user.name";
const std::string UserEmail = "user.email";
const std::string DefaultBranch = "init.defaultBranch";
}  // namespace

GitConfigWindow::GitConfigWindow()
    : defaultBranchField(makePathString(Text::Placeholders[15])),
      defaultBranchGroup(MUI::GroupBuilder()
                             .tagChild(MUI::MakeObject::Label(Text::Labels[182]))
                             .tagChild(defaultBranchField)
                             .object())
{
    // The base and the default branch group are complete by now, so their objects can be placed in
    // the layout. Cancel is already in buttonRow and is passed again only to be wired for closing.
    window = makeDialogWindow(Text::Labels[177], WindowIds::GitConfig, 400, 600,
                              MUI::GroupBuilder()
                                  .tagChild(userGroup)
                                  .tagChild(MUI::GroupBuilder()
                                                .tagFrame(MUIV_Frame_Group)
                                                .tagFrameTitle(Text::Labels[181])
                                                .tagBackground(MUII_GroupBack)
                                                .tagChild(defaultBranchGroup)
                                                .object())
                                  .tagChild(MUI::TextBuilder().tagFont(MUIV_Font_Tiny).tagContents(Text::Labels[183]).object())
                                  .tagChild(edit.object())
                                  .tagChild(buttonRow)
                                  .object(),
                              cancel);
}

// The fields are filled before the window appears, which also discards text left over from an
// opening that was cancelled.
void GitConfigWindow::open()
{
    const Git::ServiceManagerCore& git = Git::ServiceManager();
    nameField.setContents(git.getConfigValue(UserName));
    emailField.setContents(git.getConfigValue(UserEmail));
    defaultBranchField.setContents(git.getConfigValue(DefaultBranch));
    Open();
}

ULONG GitConfigWindow::OnLeftButtonClick()
{
    // A field holding "  main " is saved as "main", and one holding only spaces becomes empty,
    // which removes its key.
    const std::string name = trimmedContents(nameField);
    const std::string email = trimmedContents(emailField);
    const std::string branch = trimmedContents(defaultBranchField);
    const Git::ServiceManagerCore& git = Git::ServiceManager();
    git.setConfigValue(UserName, name);
    git.setConfigValue(UserEmail, email);
    git.setConfigValue(DefaultBranch, branch);
    Close();
    return 0;
}

// The fields are not read, so unsaved typing is dropped; the next open loads whatever git then
// holds.
ULONG GitConfigWindow::OnMiddleButtonClick()
{
    Git::ServiceManager().editConfig();
    Close();
    return 0;
}

}  // namespace Components
