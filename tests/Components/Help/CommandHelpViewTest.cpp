/*
 * Checks the command help view: how it turns plain help text into text with MUI escape sequences,
 * and which page, label and title it shows. The first test renders small inputs through a view
 * that is never shown and compares the exact result. The second keeps one view in a window and
 * calls show, showMessage and clear in turn, so each check depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Help/CommandHelpView.hpp"
#include "Core/Text.hpp"
#include "support/ComponentFixture.hpp"

namespace {

class HelpView : public ComponentFixture {
protected:
    // The help text rendered by a view that is never shown.
    std::string render(const std::string& text)
    {
        Components::CommandHelpView view(Text::Messages[12], Text::Messages[13]);
        keep(view.object());
        view.show("title", text);
        return view.renderHelpText();
    }
};

// Input lines after a title and its underline -> what they add.
TEST_F(HelpView, RendersTheMarkupLineByLine)
{
    // An octal escape takes three digits at most, so "\0335" is the escape character followed by
    // 5. The title "T" comes out in pen 5 and its underline "U" in pen 8, each ended by a reset.
    const std::string head = "\033V\0335T\033n\033v\n\0338U\033n\n";
    const std::string code = "\033B\033p[d0d0d0]";
    // Two rules need care here. The line after a section title is drawn as its underline whatever
    // it holds, even when it is empty. A code span left open is started anew on the next text
    // line, so "b" and "c" each get the opening sequence but only "c" gets the closing one.
    const struct Case {
        const char* name;
        std::string lines;
        std::string added;
    } cases[] = {
        {"section title and underline", "NAME\n----\n", "\0338\033bNAME\033n\n\0338----\033n\n"},
        {"three capitals start a section", "NOTE: this\nwhatever\n", "\0338\033bNOTE: this\033n\n\0338whatever\033n\n"},
        {"two capitals are text", "OK\n", "OK\n"},
        {"a capital and small letters are text", "Abc\n", "Abc\n"},
        {"term", "-n::\n", "\0335-n\n"},
        {"bare term", "::\n", "\0335\n"},
        {"single colon is text", ":\n", ":\n"},
        {"anchor dropped", "[[anchor]]\nx\n", "x\n"},
        {"lone bracket is text", "[x\n", "[x\n"},
        {"empty line", "\n", "\n"},
        {"empty line after a section title", "SEE ALSO\n\nx\n", "\0338\033bSEE ALSO\033n\n\0338\033n\nx\n"},
        {"code span", "use `git add -u` first\n", "use " + code + "git add -u\033F first\n"},
        {"code across lines", "a `b\nc` d\n", "a " + code + "b\n" + code + "c\033F d\n"},
        {"code left open over other rules", "a `b\n-n::\nc` d\n", "a " + code + "b\n\0335-n\n" + code + "c\033F d\n"},
        {"doubled backtick", "a``b\n", "a" + code + "\033F``b\n"},
        {"tripled backtick", "```x\n", code + "\033F``" + code + "``x\n"},
        {"tripled then closed", "```x`\n", code + "\033F``" + code + "``x\033F\n"},
    };
    for (const Case& c : cases) {
        // The lines "T" and "U" take the places of title and underline, so the lines of the case
        // meet the ordinary rules.
        EXPECT_EQ(render("T\nU\n" + c.lines), head + c.added) << c.name;
    }
    // The first lines alone; a first line that would match another rule.
    EXPECT_EQ(render("X"), "\033V\0335X\033n\033v\n");
    // The second line counts as the underline even if it reads "::", so it comes out in pen 8 and
    // not as a bare term.
    EXPECT_EQ(render("ABC\n::\n"), "\033V\0335ABC\033n\033v\n\0338::\033n\n");
    EXPECT_EQ(render("X\n\n"), "\033V\0335X\033n\033v\n\0338\033n\n");
    // A line end without a line after it adds nothing.
    EXPECT_EQ(render("T\nU\nx"), render("T\nU\nx\n"));
}

TEST_F(HelpView, PagesAndTitle)
{
    Components::CommandHelpView view(Text::Messages[12], Text::Messages[13]);
    show({view.object()});
    const auto page = [&] { return static_cast<LONG>(inspector.get(view.getPages().object(), MUIA_Group_ActivePage)); };
    const auto shownText = [&] {
        // The attribute may be null, and building a std::string from a null pointer is undefined.
        const auto* text = reinterpret_cast<const char*>(inspector.get(view.getText().object(), MUIA_Floattext_Text));
        return std::string(text != nullptr ? text : "");
    };
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), "No git subcommand selected.");

    view.show("Add file contents", "git-add(1)\n==========\n");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(view.getTitle().getContents(), "Add file contents");
    EXPECT_EQ(shownText(), "\033V\0335git-add(1)\033n\033v\n\0338==========\033n\n");

    // A message only switches to page 0: the title and the two lines of help loaded before stay as
    // they are.
    view.showMessage(Text::Messages[2]);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), "\033cLoading ...");
    EXPECT_EQ(view.getTitle().getContents(), "Add file contents");
    EXPECT_EQ(view.getHelp().lines.size(), 2u);

    // Empty text means that there is no help. The new title is still taken over, but the old help
    // is dropped, so rendering gives nothing.
    view.show("No such help", "");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), "\0338No help for selected git subcommand!");
    EXPECT_EQ(view.getTitle().getContents(), "No such help");
    EXPECT_EQ(view.renderHelpText(), "");

    // Unlike showMessage, this also empties the title and the help text and brings back the label
    // of a new view.
    view.clear();
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), "No git subcommand selected.");
    EXPECT_EQ(view.getTitle().getContents(), "");
    EXPECT_TRUE(view.getHelp().text.empty());
}

}  // namespace
