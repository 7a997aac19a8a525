#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Components/Bottom/StatusBar.hpp"
#include "Core/EventBus.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

class StatusBar : public ComponentFixture {
protected:
    void showBar()
    {
        bar.emplace();
        show({bar->object()});
    }
    bool shown(const MUI::Area& area) const { return inspector.get(area.object(), MUIA_ShowMe) != 0; }
    std::vector<std::string> texts() const
    {
        return {bar->getRepositoryNameText().getContents(), bar->getRepositoryPathText().getContents(),
                bar->getRemoteText().getContents(), bar->getBranchText().getContents(),
                bar->getHeadHashText().getContents()};
    }
    std::vector<bool> visibility() const
    {
        return {shown(bar->getRepositoryNameText()), shown(bar->getRepositoryPathText()), shown(bar->getRemoteText()),
                shown(bar->getBranchText()), shown(bar->getHeadHashText())};
    }
    std::vector<bool> barVisibility() const
    {
        return {shown(bar->getRepositoryNameBar()), shown(bar->getRepositoryPathBar()), shown(bar->getRemoteBar()),
                shown(bar->getBranchBar()), shown(bar->getHeadHashBar())};
    }
    void text(int id, const std::string& value)
    {
        EventBus::instance().publish(id, StringEventArgument(value, false));
    }

    std::optional<Components::StatusBar> bar;
};

TEST_F(StatusBar, StartsWithDashesAndTheDefaultFields)
{
    showBar();
    EXPECT_EQ(texts(), std::vector<std::string>(5, "--"));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(barVisibility(), visibility());

    auto& fields = SettingsManagerCore::instance().statusBar;
    fields = {true, false, false, false, true};
    EventBus::instance().publish(EventId::AppSettingsChanged);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(barVisibility(), visibility());
}

TEST_F(StatusBar, RepositoryTextsAndRemote)
{
    showBar();
    text(EventId::RepositoryNameChanged, "quill");
    text(EventId::RepositoryPathChanged, "Work:quill/");
    text(EventId::RemoteUrlChanged, "https://user:token@github.com/owner/repo.git");
    EXPECT_EQ(texts()[0], "quill");
    EXPECT_EQ(texts()[1], "Work:quill/");
    EXPECT_EQ(texts()[2], "https://github.com/owner/repo.git");

    // Empty texts: dashes, and a repository without remote says so.
    text(EventId::RemoteUrlChanged, "");
    EXPECT_EQ(texts()[2], "--");
    useRepository("quill", "/tmp");
    text(EventId::RepositoryNameChanged, "");
    text(EventId::RepositoryPathChanged, "");
    text(EventId::RemoteUrlChanged, "");
    EXPECT_EQ(texts()[0], "--");
    EXPECT_EQ(texts()[1], "--");
    EXPECT_EQ(texts()[2], "\033u[" + Text::Labels[267] + "]");
}

TEST_F(StatusBar, BranchForms)
{
    showBar();
    struct Case {
        std::string local;
        std::string remote;
        std::string shown;
    };
    const std::vector<Case> cases{{"main", "origin/main", "\0338main...origin/main"},
                                  {"topic", "", "\0338topic \0332[" + Text::Labels[266] + "]"},
                                  {"", "origin/main", "--"},
                                  // Names are shown, their escapes not obeyed.
                                  {"\033cb\033", "\033Po[ff0000]", "\0338^[cb^[...^[Po[ff0000]"},
                                  {"\033I[5:dev:zero]", "", "\0338^[I[5:dev:zero] \0332[" + Text::Labels[266] + "]"}};
    for (const Case& c : cases) {
        EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument(c.local, c.remote));
        EXPECT_EQ(texts()[3], c.shown);
    }
}

TEST_F(StatusBar, HeadHashAfterTheStatistics)
{
    GitFixture git;
    git.init();
    useRepository("repo", git.repository().path);
    showBar();
    EventBus::instance().publish(EventId::CommitsStatsChanged, CommitsStatsEventArgument(0, 0));
    EXPECT_EQ(texts()[4], "--");

    git.commitFiles({{"f.txt", "f\n"}}, "first");
    EventBus::instance().publish(EventId::CommitsStatsChanged, CommitsStatsEventArgument(0, 0));
    EXPECT_EQ(texts()[4], git.git({"rev-parse", "--short", "HEAD"}).substr(0, texts()[4].size()));
    EXPECT_EQ(texts()[4] + "\n", git.git({"rev-parse", "--short", "HEAD"}));
}

}  // namespace
