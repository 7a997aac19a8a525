/*
 * Shows one commit, or an information text while there is none. The outer group is in page mode
 * with the information text as its first child and the commit page as its last, so clear() and
 * showHeader() switch between them by showing the first or the last page. Both showCommit()
 * overloads set the header, empty the diff and then fill the file list by the commit's full hash.
 */
#include "Components/History/HistoryView.hpp"

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

// Members are initialized in the order the class declares them, so the texts, button, diff and
// file list exist before commitPage takes their objects, and commitPage exists before pages does.
// Keep that order in the header when adding a member.
HistoryView::HistoryView()
    : subjectText(MUI::TextBuilder().tagFrame(MUIV_Frame_Text).tagSetMin(false).object()),
      detailsText(MUI::TextBuilder().tagFrame(MUIV_Frame_None).tagSetMin(false).object()),
      info(Text::Messages[3]),
      diffView(false),
      commitPage(MUI::GroupBuilder()
                     .tagHoriz(false)
                     .tagChild(MUI::GroupBuilder()
                                   .tagHoriz(false)
                                   .tagChild(MUI::GroupBuilder()
                                                 .tagHoriz(true)
                                                 .tagChild(actionButton.object())
                                                 .tagChild(subjectText)
                                                 .object())
                                   .tagChild(detailsText)
                                   .object())
                     .tagChild(MUI::GroupBuilder()
                                   .tagHoriz(true)
                                   .tagChild(fileList.object())
                                   .tagChild(MUI::BalanceBuilder().object())
                                   .tagChild(diffView.object())
                                   .object())
                     .object()),
      pages(MUI::GroupBuilder()
                .tagPageMode(true)
                .tagChild(MUI::GroupBuilder()
                              .tagChild(MUI::MakeObject::HVSpace())
                              .tagChild(info.object())
                              .tagChild(MUI::MakeObject::HVSpace())
                              .object())
                .tagChild(commitPage)
                .object())
{
}

// The file list and the button's commit stay as they were; both sit on the commit page, which is
// out of view until the next showHeader().
void HistoryView::clear()
{
    // Chosen at the moment of the call: after the current repository changes, the text follows
    // only when clear() runs again.
    info.setText(RepositoryManagerCore::instance().current() != nullptr ? Text::Messages[35] : Text::Messages[3]);
    pages.ShowFirstPage();
    subjectText.Clear();
    detailsText.Clear();
    subject.clear();
    details.clear();
    diffView.clear();
}

// Both strings are shown as they come, so callers pass commit text through literalText first and
// add their own control sequences after that.
void HistoryView::showHeader(const std::string& subjectLine, const std::string& detailsLine)
{
    pages.ShowLastPage();
    subject = subjectLine;
    subjectText.setContents(subject);
    details = detailsLine;
    detailsText.setContents(details);
}

void HistoryView::showCommit(const MCC::HistoryListRow& row)
{
    const std::string hash(MCC::fieldText(row.hash));
    // Only the fields go through literalText, not the sequences between them. An octal escape ends
    // after three digits, so "\0338" is ESC followed by the character 8: author "Ann" and hash
    // "1a2b" give "Ann ", ESC, "81a2b ", ESC, "2" and the date.
    showHeader(literalText(MCC::fieldText(row.comment)), literalText(MCC::fieldText(row.author)) + " \0338" +
                                                             literalText(hash) + " \0332" +
                                                             literalText(MCC::fieldText(row.date)));
    actionButton.setCommit(row);
    diffView.clear();
    fileList.fill(hash, true);
}

void HistoryView::showCommit(const Git::Log& log)
{
    showHeader(literalText(log.comment), literalText(log.author) + " \0338" + literalText(log.shortHash));
    diffView.clear();
    fileList.fill(log.hash, true);
}

}  // namespace Components
