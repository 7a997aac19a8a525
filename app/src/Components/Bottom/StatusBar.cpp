/*
 * Lays out the repository fields, each followed by a bar, with the buttons at the right end, and
 * keeps them current from the event bus. Most values arrive inside string and branch events and
 * are written straight into their field. HEAD's hash is the exception: a plain event only says
 * that something changed, and the handler asks git for the value. Visibility is separate from
 * content, so a hidden field still receives its text and is up to date when it is shown again.
 */
#include "Components/Bottom/StatusBar.hpp"

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/GitService.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/RectangleBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

const std::string Dashes = "--";

// Weight 0 keeps a field at the width of its text, so the spare width of the strip goes elsewhere.
// Dashes stand in until the first event brings a value.
MUI::Text field(const std::string& shortHelp)
{
    MUI::TextBuilder text;
    text.tagContents(Dashes).tagWeight(0);
    if (!shortHelp.empty()) {
        text.tagShortHelp(shortHelp);
    }
    return text.object();
}

std::string orDashes(const std::string& text)
{
    return text.empty() ? Dashes : text;
}

}  // namespace

StatusBar::StatusBar()
    : repositoryNameText(field(Text::Tooltips[28])),
      repositoryNameBar(MUI::MakeObject::VBar(10)),
      repositoryPathText(field(Text::Tooltips[29])),
      repositoryPathBar(MUI::MakeObject::VBar(10)),
      remoteText(field(Text::Tooltips[30])),
      remoteBar(MUI::MakeObject::VBar(10)),
      branchText(field(Text::Tooltips[31])),
      branchBar(MUI::MakeObject::VBar(10)),
      headHashText(field(Text::Tooltips[32])),
      headHashBar(MUI::MakeObject::VBar(10)),
      settingsButton(Images::Common[9], 12, 12, WindowIds::StatusBarBottomPanelButton.id, Text::Tooltips[25])
{
    // The fields have weight 0, so the empty rectangle takes the free width and pushes the two
    // buttons to the right edge.
    group = MUI::GroupBuilder()
                .tagHoriz(true)
                .tagUserData(WindowIds::StatusBar.id)
                .tagObjectID(WindowIds::StatusBar)
                .tagChild(repositoryNameText)
                .tagChild(repositoryNameBar)
                .tagChild(repositoryPathText)
                .tagChild(repositoryPathBar)
                .tagChild(remoteText)
                .tagChild(remoteBar)
                .tagChild(branchText)
                .tagChild(branchBar)
                .tagChild(headHashText)
                .tagChild(headHashBar)
                .tagChild(MUI::RectangleBuilder().object())
                .tagChild(MUI::MakeObject::HSpace(-1))
                .tagChild(settingsButton.object())
                .tagChild(bottomPanelButton.object())
                .object();

    EventBus& bus = EventBus::instance();
    // The class has three handler bases, and the cast says which of them is registered for these
    // ids and so which method is called.
    for (const int id : {EventId::RepositoryNameChanged, EventId::RepositoryPathChanged, EventId::RemoteUrlChanged}) {
        bus.subscribe(id, static_cast<StringEventHandler*>(this));
    }
    bus.subscribe(EventId::CurrentBranchChanged, static_cast<BranchEventHandler*>(this));
    for (const int id : {EventId::RepositoryRefreshed, EventId::AppSettingsChanged, EventId::CommitsStatsChanged}) {
        bus.subscribe(id, static_cast<EventHandler*>(this));
    }
    // The settings event only tells of later changes, so the present settings are applied once
    // here.
    applyVisibility();
}

void StatusBar::applyVisibility()
{
    const auto& shown = SettingsManagerCore::instance().statusBar;
    // Each row ties a setting to a field and the bar after it, so that hiding a field leaves no
    // stray bar. A new field needs a row here as well as its place in the group.
    const std::pair<bool, std::pair<MUI::Area*, MUI::Area*>> fields[] = {
        {shown.repositoryName, {&repositoryNameText, &repositoryNameBar}},
        {shown.repositoryPath, {&repositoryPathText, &repositoryPathBar}},
        {shown.repositoryRemote, {&remoteText, &remoteBar}},
        {shown.localBranchAndRemote, {&branchText, &branchBar}},
        {shown.headHash, {&headHashText, &headHashBar}},
    };
    for (const auto& [visible, objects] : fields) {
        objects.first->setShowMe(visible);
        objects.second->setShowMe(visible);
    }
}

void StatusBar::onStringEvent(int eventId, const StringEventArgument& argument)
{
    switch (eventId) {
    case EventId::RepositoryNameChanged:
        repositoryNameText.setContents(orDashes(literalText(argument.text)));
        break;
    case EventId::RepositoryPathChanged:
        repositoryPathText.setContents(orDashes(literalText(argument.text)));
        break;
    case EventId::RemoteUrlChanged:
        if (!argument.text.empty()) {
            // A token in the address is never shown.
            remoteText.setContents(literalText(Git::GitService::withoutUserInfo(argument.text)));
        } else if (RepositoryManagerCore::instance().current() != nullptr) {
            // An empty address has two meanings: with a current repository the underlined label is
            // shown, without one the dashes.
            remoteText.setContents("\033u[" + Text::Labels[267] + "]");
        } else {
            remoteText.setContents(Dashes);
        }
        break;
    default:
        break;
    }
}

void StatusBar::onBranchEvent(int eventId, const BranchEventArgument& argument)
{
    if (eventId != EventId::CurrentBranchChanged) {
        return;
    }
    // No local branch means dashes, whatever the remote branch says.
    if (argument.localBranch.empty()) {
        branchText.setContents(Dashes);
        return;
    }
    // The local branch "main" with upstream "origin/main" reads "main...origin/main"; without an
    // upstream, the bracketed label follows the name after a space. The names pass through
    // literalText, the program's own escapes are added around them.
    const std::string upstream = argument.remoteBranch.empty() ? " \0332[" + Text::Labels[266] + "]"
                                                               : "..." + literalText(argument.remoteBranch);
    branchText.setContents("\0338" + literalText(argument.localBranch) + upstream);
}

void StatusBar::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::RepositoryRefreshed:
        // The string and branch handlers only set contents; the group is updated here, once the
        // repository has been refreshed.
        group.Update();
        break;
    case EventId::AppSettingsChanged:
        applyVisibility();
        break;
    case EventId::CommitsStatsChanged: {
        // The dashes stay when there is no current repository or when git gives an empty answer,
        // so the hash of an earlier repository does not linger.
        std::string hash = Dashes;
        if (const Repository* current = RepositoryManagerCore::instance().current()) {
            const std::string answer = Git::ServiceManager().currentCommit(*current, true);
            if (!answer.empty()) {
                hash = literalText(answer);
            }
        }
        headHashText.setContents(hash);
        group.Update();
        break;
    }
    default:
        break;
    }
}

}  // namespace Components
