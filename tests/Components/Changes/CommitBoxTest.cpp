/*
 * Checks the commit button, the message field and the box showing the last commit, partly by
 * publishing events straight to the panel and partly by committing in a repository. The button
 * takes its label from CurrentBranchChanged and its enabled state from the staged count in
 * ChangesStatsChanged. A click either commits, clears the field and publishes Committed followed
 * by Refresh, or leaves the message and the repository as they were. Tests call showPanel() or
 * stageOneChange() before using the accessors, and clear the recorded events just before a click
 * whose events they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <standin/dos.h>

#include "ChangesFixture.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"

namespace {

class CommitBox : public ChangesFixture {
protected:
    Object* button() { return panel->commitButton().object(); }
    Object* field() { return panel->commitMessage().messageField().object(); }
    Object* box() { return panel->lastCommitMonit().object(); }
    // The attribute is read as a number that holds a string pointer. Copying it into a std::string
    // keeps the result independent of later changes to the field.
    std::string fieldText() { return reinterpret_cast<const char*>(inspector.get(field(), MUIA_String_Contents)); }
};

// No repository is needed, as label and state follow from events alone. An empty branch name gives
// "--", and the button is enabled until the first counts arrive.
TEST_F(CommitBox, LabelFollowsTheBranchAndStateTheStagedCount)
{
    showPanel();
    EXPECT_TRUE(inspector.enabled(button()));
    EventBus& bus = EventBus::instance();
    bus.publish(EventId::CurrentBranchChanged, BranchEventArgument("feature/x", "origin/feature/x"));
    EXPECT_EQ(inspector.text(button()), "\033cCommit to feature/x");
    bus.publish(EventId::CurrentBranchChanged, BranchEventArgument("", ""));
    EXPECT_EQ(inspector.text(button()), "\033cCommit to --");

    // Three unstaged changes and none staged disable the button; one staged and no others enable
    // it. Only the first number decides.
    bus.publish(EventId::ChangesStatsChanged, ChangesStatsEventArgument(0, 3));
    EXPECT_FALSE(inspector.enabled(button()));
    bus.publish(EventId::ChangesStatsChanged, ChangesStatsEventArgument(1, 0));
    EXPECT_TRUE(inspector.enabled(button()));
}

TEST_F(CommitBox, EmptyMessageAsksAndRunsNothing)
{
    stageOneChange();
    events.clear();
    // The git log is a separate record from events, so it is cleared too; commands run during the
    // set-up would otherwise fail the check for an empty command log.
    GitEvents::instance().clear();
    driver.answerRequester(0);
    ASSERT_TRUE(driver.click(button()));
    EXPECT_EQ(inspector.requesters().back().body, Text::Errors[7]);
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogCommand).empty());
    EXPECT_TRUE(events.ids().empty());
}

TEST_F(CommitBox, CommitPublishesClearsAndDisablesTheButton)
{
    stageOneChange();
    ASSERT_TRUE(inspector.enabled(button()));
    // Quotes and a percent sign would be damaged by careless quoting or by passing the text as a
    // format string; git's log must return them unchanged.
    ASSERT_TRUE(driver.type(field(), "second \"one\" 100%"));
    events.clear();

    ASSERT_TRUE(driver.click(button()));
    EXPECT_EQ(git.git({"log", "-1", "--format=%s"}), "second \"one\" 100%\n");
    // Committed first (its reload's events follow it), then Refresh.
    const auto& ids = events.ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), EventId::Committed);
    const auto refreshAt = std::find(ids.begin(), ids.end(), EventId::Refresh);
    ASSERT_NE(refreshAt, ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), EventId::Committed), 1);
    EXPECT_EQ(fieldText(), "");
    // The commit emptied the index, so the reload reports nothing staged.
    EXPECT_FALSE(inspector.enabled(button()));
}

TEST_F(CommitBox, RefusedCommitKeepsTheMessageAndPublishesNothing)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    // A hook that exits with 1 makes git refuse the commit. It is written after the first commit,
    // which it would have refused too.
    git.write(".git/hooks/pre-commit", "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(git.repoPath(".git/hooks/pre-commit"), std::filesystem::perms::owner_all);
    git.write("a.txt", "a2\n");
    git.git({"add", "a.txt"});
    makeCurrent();
    showPanel();
    refresh();
    ASSERT_TRUE(driver.type(field(), "kept"));
    events.clear();

    ASSERT_TRUE(driver.click(button()));
    EXPECT_EQ(fieldText(), "kept");
    // With neither Committed nor Refresh published, nothing reloads and the user can simply try
    // again with the same text.
    EXPECT_TRUE(events.ids().empty()) << events.ids().size();
    EXPECT_EQ(git.git({"log", "-1", "--format=%s"}), "first\n");
}

// T: cannot take the message file: nothing runs, an error line and a
// requester say why, and the message stays.
TEST_F(CommitBox, AMessageFileThatCannotBeWrittenIsReportedAndTheMessageKept)
{
    stageOneChange();
    ASSERT_TRUE(driver.type(field(), "kept"));
    events.clear();
    GitEvents::instance().clear();
    const std::string head = git.head();
    // The drawer does not exist, so creating the message file in it fails before git is started.
    standin::setTemporaryDirectory(git.hostPath("no-such-drawer"));
    driver.answerRequester(0);
    // The result is kept and asserted only after the next call, so a failed click cannot end the
    // test with the missing drawer still set.
    const sim::Result clicked = driver.click(button());
    standin::setTemporaryDirectory("");

    ASSERT_TRUE(clicked);
    ASSERT_FALSE(inspector.requesters().empty());
    const std::string body = inspector.requesters().back().body;
    EXPECT_EQ(body.rfind("Could not write the commit message to T:commitMessage.", 0), 0u) << body;
    EXPECT_NE(body.find(": No such file or directory"), std::string::npos) << body;
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogError), std::vector<std::string>{body});
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogCommand).empty());
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::LogError});  // no Committed, no Refresh
    EXPECT_EQ(fieldText(), "kept");
    EXPECT_EQ(git.head(), head);
}

TEST_F(CommitBox, LastCommitShowsWhileAheadOfTheUpstream)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    git.makeBareRemote();
    // The -u option records the upstream that commits are counted against; right after the push
    // there are none ahead and the box stays hidden.
    git.git({"push", "-q", "-u", "origin", "main"});
    makeCurrent();
    showPanel();
    refresh();
    EXPECT_FALSE(inspector.visible(box()));

    git.commitFiles({{"a.txt", "a2\n"}}, "second\n\nwith a body");
    refresh();
    EXPECT_EQ(events.details(EventId::CommitsStatsChanged).back(), "1,0");
    EXPECT_TRUE(inspector.visible(box()));
    const std::string format = SettingsManagerCore::instance().logDateFormat;
    std::string date = git.git({"log", "-1", "--date=" + format, "--format=%ad"});
    // Removes the newline that ends git's output, which the line in the box does not have.
    date.pop_back();
    EXPECT_EQ(inspector.text(panel->lastCommitMonit().dateLine().object()), "Committed " + date);
    const auto* text =
        reinterpret_cast<const char*>(inspector.get(panel->lastCommitMonit().messageView().object(), MUIA_Floattext_Text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text).rfind("second\n\nwith a body", 0), 0u) << text;

    git.git({"push", "-q"});
    refresh();
    EXPECT_FALSE(inspector.visible(box()));
}

TEST_F(CommitBox, UndoneMessageReturnsOnlyIntoAnEmptyField)
{
    showPanel();
    EventBus& bus = EventBus::instance();
    bus.publish(EventId::RestoreCommitMessage, StringEventArgument("undone", false));
    EXPECT_EQ(fieldText(), "undone");
    // A single space counts as content: the field is compared as it is, without trimming, so the
    // restored message must not replace it.
    ASSERT_TRUE(driver.setText(field(), " "));
    bus.publish(EventId::RestoreCommitMessage, StringEventArgument("other", false));
    EXPECT_EQ(fieldText(), " ");

}

TEST_F(CommitBox, UndoButtonAsksForTheUndo)
{
    showPanel();
    // There is no commit ahead here to make the box appear, so it is shown by hand to make its
    // button clickable.
    SetAttrs(box(), MUIA_ShowMe, TRUE, TAG_DONE);
    events.clear();
    ASSERT_TRUE(driver.click(panel->lastCommitMonit().undoButton().object()));
    // The button only publishes the request; no other event comes from the click itself.
    EXPECT_EQ(events.ids(), std::vector<int>{ReturnId::UndoLastCommit});
}

}  // namespace
