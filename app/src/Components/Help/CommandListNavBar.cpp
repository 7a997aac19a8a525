/*
 * Lists git's commands, narrows the list to a typed text and opens the help of the chosen command.
 * fill asks git once and keeps the answer in commands; filter then rebuilds the rows from that
 * store, so typing does not run git again. Both add rows through insert, and OnActiveEntry reads
 * the chosen row back from the list to find its help file.
 */
#include "Components/Help/CommandListNavBar.hpp"

#include <libraries/mui.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/ActionStringBuilder.hpp"
#include "Components/MCC/CommandListBuilder.hpp"
#include "Components/MCC/CommandListRow.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListQuietScope.hpp"

namespace Components {

namespace {

// In a horizontal group shared with the help view, whose weight is 500, this gives the list about
// a sixth of the width.
constexpr LONG ListWeight = 100;

MCC::ActionRoot<MUI::String> makeSearch(MCC::ActionStringDispatcher* dispatcher)
{
    MCC::ActionStringBuilder builder;
    builder.tagFrame(MUIV_Frame_String).tagCycleChain(1).tagPlaceholder(Text::Placeholders[6]);
    if (!Text::Tooltips[13].empty()) {
        builder.tagShortHelp(Text::Tooltips[13]);
    }
    return builder.object(dispatcher);
}

}  // namespace

CommandListNavBar::CommandListNavBar(CommandHelpView* view)
    : view(view),
      search(makeSearch(this)),
      list(MCC::CommandListBuilder()
               .tagCycleChain(1)
               .tagFrame(MUIV_Frame_ReadList)
               .tagBackground(MUII_ReadListBack)
               .tagFont(MUIV_Font_List)
               .tagFormat("MAXWIDTH=-1")
               .object(this)),
      group(MUI::GroupBuilder().tagHoriz(false).tagWeight(ListWeight).tagChild(search).tagChild(list).object())
{
    EventBus::instance().subscribe(EventId::AppStarted, static_cast<EventHandler*>(this));
}

void CommandListNavBar::onEvent(int)
{
    fill(true);
}

void CommandListNavBar::insert(const Git::SubCommand& command)
{
    MCC::CommandListRow row;
    MCC::copyField(row.name, command.name);
    MCC::copyField(row.description, command.description);
    // Marks a section heading, which OnActiveEntry must tell apart because it has no help file.
    row.group = command.group;
    list.InsertSingleBottom(&row);
}

void CommandListNavBar::fill(bool quiet)
{
    MUI::ListQuietScope quietScope(list, quiet);
    list.Clear();
    commands = Git::ServiceManager().helpAll();
    for (const auto& command : commands) {
        insert(command);
    }
}

void CommandListNavBar::filter(std::string& text)
{
    StringUtils::trim(text);
    MUI::ListQuietScope quietScope(list, true);
    list.Clear();
    for (const auto& command : commands) {
        // Headings stay even when no command below them matches. Typing " sta " is trimmed to
        // "sta", which keeps stash and status and drops commit.
        if (text.empty() || command.group || command.name.find(text) != std::string::npos) {
            insert(command);
        }
    }
}

ULONG CommandListNavBar::OnString()
{
    // filter trims its argument in place; working on a copy leaves the field as the user typed it.
    std::string text = search.getContents();
    filter(text);
    return 0;
}

ULONG CommandListNavBar::OnActiveEntry()
{
    const LONG active = list.getActive();
    if (active == MUIV_List_Active_Off) {
        return 0;
    }
    const auto* row = static_cast<const MCC::CommandListRow*>(list.GetEntry(active));
    if (row == nullptr) {
        return 0;
    }
    if (row->group) {
        view->clear();
        return 0;
    }
    // Stands on the page while the file is read. For a command named add the path ends in
    // git-add.txt, and if the text comes back empty, show puts up the no-help message instead.
    view->showMessage(Text::Messages[2]);
    const std::string name(MCC::fieldText(row->name));
    const std::string helpText = AOS::Dos::Library::ReadFile("PROGDIR:git.help/git-" + name + ".txt");
    view->show(std::string(MCC::fieldText(row->description)), helpText);
    return 0;
}

}  // namespace Components
