/*
 * Stacks the changed-files list, a balance bar, the commit message, its button and the last commit
 * in one group; the button gets the message's address to read it.
 */
#include "Components/Changes/ChangesNavBar.hpp"

#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"

namespace Components {

ChangesNavBar::ChangesNavBar()
    : fileList(),
      message(),
      commit(&message),
      lastCommit(),
      group(MUI::GroupBuilder()
                .tagChild(fileList.object())
                .tagChild(MUI::BalanceBuilder().object())
                .tagChild(message.object())
                .tagChild(commit.object())
                .tagChild(lastCommit.object())
                .object())
{
}

}  // namespace Components
