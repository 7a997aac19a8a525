/*
 * Fills the tab from a stash and shows the difference of the file chosen in its list. show() keeps
 * the stash id, empties the views and lists the files. OnActiveEntry() then takes the active path
 * and that id to ask git for a diff, falling back on the stash's own patch when the diff is empty.
 * showDiff() decides between the text and a message standing in for it. Both steps ask for the
 * current repository anew.
 */
#include "Components/Stash/DiffVsCurrentTab.hpp"

#include <utility>

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/ActionListBuilder.hpp"
#include "Components/Stash/MessageText.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/Parsers/PatchSection.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/LiteralDisplayHook.hpp"

namespace Components::Stash {

namespace {
constexpr LONG UnifiedMode = 3;
constexpr LONG DiffVsCurrentTabTextFrame = 3;
constexpr LONG DiffVsCurrentTabReadListFrame = 5;
constexpr LONG DiffVsCurrentTabReadListBackground = 41;
constexpr LONG DiffVsCurrentTabListFont = -2;
// Weighed against MUI's default of 100, this gives the content side three parts of the width to
// the file list's one.
constexpr LONG ContentWeight = 300;
}  // namespace

// contentView must be built before modeMenu, which takes its address; the declaration order of the
// members sees to that.
DiffVsCurrentTab::DiffVsCurrentTab()
    : messageText(makeMessageText()),
      contentView(Text::Messages[24], Text::Messages[0], UnifiedMode, true),
      modeMenu(&contentView)
{
    // MUI's string hooks make the list copy each entry and free the copy itself, so the strings
    // inserted by show() may go with its local summary.
    fileList = MCC::ActionListBuilder()
                   .tagCycleChain(1)
                   .tagConstructHook(MUIV_List_ConstructHook_String)
                   .tagDestructHook(MUIV_List_DestructHook_String)
                   .tagDisplayHook(MUI::literalDisplayHook())
                   .tagFrame(DiffVsCurrentTabReadListFrame)
                   .tagBackground(DiffVsCurrentTabReadListBackground)
                   .tagFont(DiffVsCurrentTabListFont)
                   .object(this);
    fileNameText = MUI::TextBuilder().tagFrame(DiffVsCurrentTabTextFrame).object();
    layout = MUI::GroupBuilder()
                 .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(actionButton.object()).tagChild(messageText).object())
                 .tagChild(MUI::GroupBuilder()
                               .tagHoriz(true)
                               .tagChild(fileList)
                               .tagChild(MUI::BalanceBuilder().object())
                               .tagChild(MUI::GroupBuilder()
                                             .tagWeight(ContentWeight)
                                             .tagChild(MUI::GroupBuilder()
                                                           .tagHoriz(true)
                                                           .tagChild(fileNameText)
                                                           .tagChild(modeMenu.object())
                                                           .object())
                                             .tagChild(contentView.object())
                                             .object())
                               .object())
                 .object();
    MUI::Area(modeMenu.root()).Disable();
}

// Needs a current repository, as getCurrent() throws without one. The id is stored before the list
// is filled because OnActiveEntry reads it for whichever row becomes active.
void DiffVsCurrentTab::show(const std::string& stashId, const std::string& message)
{
    this->stashId = stashId;
    messageText.Enable();
    MUI::Area(modeMenu.root()).Enable();
    contentView.clear();
    fileNameText.Clear();
    actionButton.setStash(stashId, message);
    const Repository repository = RepositoryManagerCore::instance().getCurrent();
    const Git::StashSummary summary = Git::ServiceManager().getStashSummary(repository, stashId);
    // Quiet holds back redrawing until the new list is complete; for a stash without files it
    // stays empty.
    fileList.setQuiet(true);
    fileList.Clear();
    if (!summary.isEmpty()) {
        fileList.InsertBottom(summary.files);
    }
    fileList.setQuiet(false);
    messageText.setContents(literalText(message));
}

void DiffVsCurrentTab::clear()
{
    MUI::Area(actionButton.root()).Disable();
    messageText.Disable();
    MUI::Area(modeMenu.root()).Disable();
    messageText.Clear();
    contentView.clear();
    fileList.Clear();
}

ULONG DiffVsCurrentTab::OnActiveEntry()
{
    const LONG active = fileList.getActive();
    // MUI reports -1 when no row is active, as after the list is cleared, and there is then no
    // path to read.
    if (active < 0) {
        return 0;
    }
    const std::string path = fileList.getEntryString(active);
    fileNameText.setContents(literalText(path));
    const Repository repository = RepositoryManagerCore::instance().getCurrent();
    // The settings are read at each choice, so a changed number of context lines or accuracy takes
    // effect with the next file chosen.
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    const bool wordDiff = settings.accuracyMode == DiffAccuracyMode::Word;
    auto& git = Git::ServiceManager();
    Git::Diff diff = git.getDiff(repository, path, settings.linesOfContext, wordDiff, false, stashId);
    if (!diff.text.empty()) {
        showDiff(std::move(diff));
        return 0;
    }
    // git shows no difference for a file the working tree does not hold as
    // the stash's main tree does (an untracked file of the stash, one equal
    // again): its own section of the stash's patch stands in.
    Content patch = git.getStash(repository, stashId);
    const auto section = Git::Parsers::patchSection(patch.text, path);
    // Without a section for this path the whole stash patch is shown. This goes straight to the
    // view, past the tab's own showDiff, so the mode menu has to be enabled here.
    if (!section) {
        MUI::Area(modeMenu.root()).Enable();
        contentView.showDiff(std::move(patch), false);
        return 0;
    }
    // The section takes the same way through showDiff as git's diff, so the same flags choose
    // between text and message.
    showDiff(Git::Diff(path, Content(*section, false), false));
    return 0;
}

// The first flag set wins: a diff marked both tooLarge and binary gives Messages[68], not
// Messages[7]. The mode menu is enabled only in the last branch, since a message has no view modes
// to switch.
void DiffVsCurrentTab::showDiff(Git::Diff&& diff)
{
    MUI::Area modeCycle(modeMenu.root());
    if (diff.tooLarge) {
        modeCycle.Disable();
        contentView.showText(Text::Messages[68]);
    } else if (diff.invalid) {
        modeCycle.Disable();
        contentView.showText(Text::Errors[0]);
    } else if (diff.binary) {
        modeCycle.Disable();
        contentView.showText(Text::Messages[7]);
    } else if (diff.headerOnly) {
        modeCycle.Disable();
        contentView.showText(Text::Messages[6]);
    } else {
        modeCycle.Enable();
        // The view takes git's text and its lines over: no copy.
        const bool wordDiff = diff.wordDiff;
        contentView.showDiff(std::move(static_cast<Content&>(diff)), wordDiff, std::move(diff.lineForm));
    }
}

}  // namespace Components::Stash
