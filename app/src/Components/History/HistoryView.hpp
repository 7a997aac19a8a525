#pragma once

#include <string>

#include "Components/Diff/FileDiffView.hpp"
#include "Components/History/HistoryFileListNavBar.hpp"
#include "Components/History/LogActionButton.hpp"
#include "Components/Info/LabelInfo.hpp"
#include "Components/MCC/HistoryListRow.hpp"
#include "Components/Root.hpp"
#include "Git/Log.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The history page: the commit chosen in the history list, with its
// subject, a details line (author, hash, date), the files it changed and
// the change of the file chosen there; an information text when no commit
// is shown.
class HistoryView : public Root<MUI::Group> {
public:
    HistoryView();

    const MUI::Group& root() const override { return pages; }

    // Back to the information page ("No commit selected." with a current
    // repository, else "No repository selected."); the diff view is cleared.
    void clear();
    void showCommit(const MCC::HistoryListRow& row);
    // A log record: its subject and a details line with the short hash; the
    // actions button keeps its commit.
    void showCommit(const Git::Log& log);

    const std::string& getSubject() const { return subject; }
    const std::string& getDetails() const { return details; }
    const MUI::Text& getSubjectText() const { return subjectText; }
    const MUI::Text& getDetailsText() const { return detailsText; }
    const LogActionButton& getActionButton() const { return actionButton; }
    const LabelInfo& getInfo() const { return info; }
    FileDiffView& getDiffView() { return diffView; }
    const FileDiffView& getDiffView() const { return diffView; }
    const HistoryFileListNavBar& getFileList() const { return fileList; }

private:
    void showHeader(const std::string& subjectLine, const std::string& detailsLine);

    std::string subject;
    std::string details;
    MUI::Text subjectText;
    MUI::Text detailsText;
    LogActionButton actionButton;
    LabelInfo info;
    FileDiffView diffView;
    HistoryFileListNavBar fileList;
    MUI::Group commitPage;
    MUI::Group pages;
};

}  // namespace Components
