/*
 * Checks the git help window taken from the window registry, with commands listed by git and one
 * help file written by the fixture. The start event fills the list; typing in the search field
 * narrows it, and selecting a row loads that command's help into the view beside its title. The
 * tests therefore publish the start event before they search or select. Expected rows are built
 * from the command list the window holds, backed by a few fixed names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Text.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

// The registry's git help window in a running application, with git's real
// command listing and a small drawer of help texts as PROGDIR:git.help.
class GitHelp : public ComponentFixture {
protected:
    // The help file is written before the window opens, and the shared event record is cleared so
    // that the tests can count git commands from zero. Only "add" gets a file, which leaves other
    // commands such as "am" without help.
    void SetUp() override
    {
        programDirectory().makeDirectory("git.help");
        programDirectory().write("git.help/git-add.txt", "git-add(1)\n==========\n\nNAME\n----\nuse `git add -u`\n");
        GitEvents::instance().clear();
        show({});
        helpWindow().Open();
    }

    // The window belongs to the registry and not to the fixture; these helpers fetch it anew at
    // each call and keep no copy.
    static Components::GitHelpWindow& helpWindow() { return WindowRegistry::instance().gitHelp; }
    static Components::CommandListNavBar& commandList() { return helpWindow().getCommandList(); }
    static const Components::CommandHelpView& helpView() { return helpWindow().getHelpView(); }
    Object* list() const { return commandList().getList().object(); }
    Object* search() const { return commandList().getSearch().object(); }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(list())) {
            // Only the first column is read; at() throws on a row without cells instead of reading
            // past its end.
            shown.push_back(row.at(0));
        }
        return shown;
    }
    // The headings and commands as git lists them (headings in pen 8).
    std::vector<std::string> listed(const std::string& part = "") const
    {
        std::vector<std::string> shown;
        for (const auto& command : commandList().getCommands()) {
            // Headings are kept whatever the search part is. For commands the match is
            // case-sensitive and may lie anywhere in the name; an empty part matches every name.
            if (command.group) {
                shown.push_back("\0338" + command.name);
            } else if (command.name.find(part) != std::string::npos) {
                shown.push_back(command.name);
            }
        }
        return shown;
    }
    // Headings must be passed with their pen prefix, as the list shows them. A missing row gives
    // -1, which is also the value of MUIV_List_Active_Off, so selecting it would mean no
    // selection.
    LONG rowOf(const std::string& shown) const
    {
        const auto all = rows();
        const auto at = std::find(all.begin(), all.end(), shown);
        return at == all.end() ? -1 : static_cast<LONG>(at - all.begin());
    }
    // Page 0 holds the info label and page 1 the help text.
    LONG page() const { return static_cast<LONG>(inspector.get(helpView().getPages().object(), MUIA_Group_ActivePage)); }
    std::string helpText() const
    {
        const auto* text = reinterpret_cast<const char*>(inspector.get(helpView().getText().object(), MUIA_Floattext_Text));
        return text != nullptr ? text : "";
    }

    GitFixture git;
};

TEST_F(GitHelp, ListsGitsCommandsAfterStartUp)
{
    EXPECT_TRUE(rows().empty());
    EventBus::instance().publish(EventId::AppStarted);
    const auto shown = rows();
    // This must stop the test on a short list, because the fixed indexes below would read past its
    // end.
    ASSERT_GT(shown.size(), 20u);
    EXPECT_EQ(shown, listed());
    EXPECT_EQ(shown[0], "\0338Main Porcelain Commands");
    EXPECT_EQ(shown[1], "add");
    EXPECT_NE(rowOf("commit"), -1);
    EXPECT_EQ(static_cast<LONG>(inspector.get(list(), MUIA_List_Active)), MUIV_List_Active_Off);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(helpView().getInfo().getLabel(), "No git subcommand selected.");
    // A single logged command shows that the fill ran git once.
    const auto lines = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("help -a"), std::string::npos) << lines[0];
}

TEST_F(GitHelp, SearchKeepsHeadingsAndMatchingNames)
{
    EventBus::instance().publish(EventId::AppStarted);
    const struct {
        const char* typed;
        // Spaces around the typed text are dropped, so "  log  " searches for "log", but case is
        // kept. The last case empties the field and expects the whole list back.
        std::string part;
    } cases[] = {{"comm", "comm"}, {"  log  ", "log"}, {"COMMIT", "COMMIT"}, {"", ""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.setText(search(), c.typed));
        EXPECT_EQ(rows(), listed(c.part)) << "'" << c.typed << "'";
    }
    ASSERT_TRUE(driver.setText(search(), "comm"));
    EXPECT_NE(rowOf("commit"), -1);
    EXPECT_NE(rowOf("commit-tree"), -1);
    EXPECT_EQ(rowOf("add"), -1);
    ASSERT_TRUE(driver.setText(search(), "COMMIT"));
    // No command name has capitals like these, so each remaining row must begin with the heading's
    // pen prefix.
    for (const auto& row : rows()) {
        EXPECT_EQ(row.rfind("\0338", 0), 0u) << row;
    }
    // Only the first fill asked git.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).size(), 1u);
}

TEST_F(GitHelp, ChoosingARowShowsItsHelp)
{
    EventBus::instance().publish(EventId::AppStarted);
    ASSERT_TRUE(driver.select(list(), rowOf("add")));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(helpView().getTitle().getContents(), "Add file contents to the index");
    // The blank line after the underline stays as a line end of its own, NAME is drawn as a
    // section title, and the words in backticks become a code span.
    EXPECT_EQ(helpText(), "\033V\0335git-add(1)\033n\033v\n\0338==========\033n\n\n\0338\033bNAME\033n\n\0338----\033n\n"
                          "use \033B\033p[d0d0d0]git add -u\033F\n");

    // The title comes from git's listing and not from a help file, so it shows even though the
    // text is missing.
    ASSERT_TRUE(driver.select(list(), rowOf("am")));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(helpView().getInfo().getLabel(), "\0338No help for selected git subcommand!");
    EXPECT_EQ(helpView().getTitle().getContents(), "Apply a series of patches from a mailbox");

    // A heading is no command: selecting it takes the view back to its state without a selection,
    // with an empty title.
    ASSERT_TRUE(driver.select(list(), rowOf("\0338Main Porcelain Commands")));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(helpView().getInfo().getLabel(), "No git subcommand selected.");
    EXPECT_EQ(helpView().getTitle().getContents(), "");
}

TEST_F(GitHelp, ReopensAsItWasLeft)
{
    EventBus::instance().publish(EventId::AppStarted);
    // The search comes before the selection, so the row number belongs to the narrowed list, and
    // the rows saved below are the narrowed ones.
    ASSERT_TRUE(driver.setText(search(), "ad"));
    ASSERT_TRUE(driver.select(list(), rowOf("add")));
    const auto before = rows();
    Object* window = helpWindow().object();
    ASSERT_TRUE(driver.closeWindow(window));
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 0u);
    // The same window object is opened again, so the search text, the rows, the active row and the
    // help must all have outlived the closing.
    helpWindow().Open();
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    EXPECT_EQ(commandList().getSearch().getContents(), "ad");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(static_cast<LONG>(inspector.get(list(), MUIA_List_Active)), rowOf("add"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(helpView().getTitle().getContents(), "Add file contents to the index");
}

TEST_F(GitHelp, WindowIsBuiltAsNamed)
{
    Object* window = helpWindow().object();
    EXPECT_EQ(inspector.get(window, MUIA_Window_ID), WindowIds::GitHelp.id);
    // The attribute holds a pointer; wrapping it in a std::string compares the characters and not
    // the addresses.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inspector.get(window, MUIA_Window_Title))), "Git Help");
    EXPECT_EQ(inspector.get(window, MUIA_Window_Width), 600u);
    // The alternate width is the one the window takes when it is zoomed.
    EXPECT_EQ(inspector.get(window, MUIA_Window_AltWidth), 800u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inspector.get(search(), MUIA_String_Placeholder))), "pattern");
}

}  // namespace
