/*
 * Drives the .gitignore template picker against a drawer of five small templates: filtering by
 * name, previewing the highlighted row, and handing a template to the targets through the left and
 * middle buttons. The fixture's constructor writes the drawer and rescans it; openPicker() then
 * builds, shows and opens one picker. Targets are constructor arguments of the picker, so a test
 * that uses them creates them first and also passes their objects as owned, which puts them in the
 * main window. An empty MUI::Root means that there is no such target.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Components/WindowIds.hpp"
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/TextEditorBuilder.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using Components::SelectGitIgnoreTemplateWindow;

// A template drawer of five templates; the pickers read it once, when the
// first is built.
class TemplatePicker : public ComponentFixture {
protected:
    TemplatePicker()
    {
        // Written out of alphabetical order on purpose: Python comes first here but fourth in the
        // expected list, so the list order cannot just be the order of writing.
        programDirectory().write("git.ignore/Python.gitignore", "__pycache__/\n*.py[cod]\n");
        programDirectory().write("git.ignore/C++.gitignore", "*.o\n*.obj\n");
        programDirectory().write("git.ignore/CMake.gitignore", "CMakeCache.txt\nCMakeFiles/\n");
        programDirectory().write("git.ignore/Node.gitignore", "node_modules/\n");
        programDirectory().write("git.ignore/VisualStudioCode.gitignore", ".vscode/*\n");
        // Has no .gitignore suffix, so it must not turn up among the five names.
        programDirectory().write("git.ignore/notes.txt", "not a template\n");
        // Has to follow the writes, because a picker does not read the drawer again by itself.
        rescanTemplates();
    }

    // The picker with the given targets, its owner's objects in the main
    // window, the picker open.
    SelectGitIgnoreTemplateWindow& openPicker(const MUI::Root& nameTarget, const MUI::Root& contentTarget,
                                              std::initializer_list<Object*> owned, const std::string& left = "_Reload",
                                              const std::string& middle = "_Append")
    {
        // A second call in one test would destroy the earlier picker, and references returned for
        // it would dangle.
        picker.emplace(WindowIds::SelectGitIgnoreTemplate, "Select .gitignore template...", ".gitignore template",
                       nameTarget, contentTarget, left, middle);
        // The picker's window has to belong to the shown application before Open() is called on
        // it.
        show(std::vector<Object*>(owned), {picker->object()});
        picker->Open();
        return *picker;
    }

    // Reduces a list to the first cell of each row. A row without cells becomes an empty string,
    // so positions still match the row numbers given to select().
    std::vector<std::string> column(Object* list) const
    {
        std::vector<std::string> texts;
        for (const auto& row : inspector.rows(list)) {
            texts.push_back(row.empty() ? std::string() : row.front());
        }
        return texts;
    }

    // Dereferences the optional, so openPicker() must have run before.
    bool isOpen() const { return inspector.get(picker->object(), MUIA_Window_Open) != 0; }

    // Optional because the targets are known only inside a test. As a member of the derived class
    // it is destroyed before the ComponentFixture part.
    std::optional<SelectGitIgnoreTemplateWindow> picker;
};

TEST_F(TemplatePicker, FiltersCaseInsensitivelyAndPreviewsTheHighlight)
{
    SelectGitIgnoreTemplateWindow& window = openPicker(MUI::Root(), MUI::Root(), {MUI_NewObject(MUIC_Rectangle, TAG_DONE)});
    // The order is by character: '+' sorts before 'M', which puts C++ ahead of CMake.
    const std::vector<std::string> all{"C++", "CMake", "Node", "Python", "VisualStudioCode"};
    EXPECT_EQ(column(window.nameList().object()), all);
    // With no row highlighted yet there is nothing to hand over, so both buttons start disabled.
    EXPECT_FALSE(inspector.enabled(window.leftButton().object()));
    EXPECT_FALSE(inspector.enabled(window.middleButton().object()));

    // Rows count from 0: C++ 0, CMake 1, Node 2, Python 3.
    ASSERT_TRUE(driver.select(window.nameList().object(), 3));
    EXPECT_EQ(column(window.previewList().object()), (std::vector<std::string>{"__pycache__/", "*.py[cod]"}));
    EXPECT_TRUE(inspector.enabled(window.leftButton().object()));
    EXPECT_TRUE(inspector.enabled(window.middleButton().object()));

    struct Case {
        std::string typed;
        std::vector<std::string> listed;
    };
    // "c" also finds VisualStudioCode by the C of "Code", so the match may lie anywhere in the
    // name. Blanks around the text are dropped ("  py " finds Python), blanks alone filter
    // nothing, and "+" is an ordinary character.
    const std::vector<Case> cases{
        {"c", {"C++", "CMake", "VisualStudioCode"}},
        {"CMAKE", {"CMake"}},
        {"  py ", {"Python"}},
        {"   ", all},
        {"", all},
        {"+", {"C++"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        ASSERT_TRUE(driver.type(window.filterString().object(), c.typed));
        // An empty string gives nothing to type, so this case sets the contents directly.
        if (c.typed.empty()) {
            ASSERT_TRUE(driver.setText(window.filterString().object(), ""));
        }
        EXPECT_EQ(column(window.nameList().object()), c.listed);
        // Empties the filter so that the next case does not start with this one's text in it.
        ASSERT_TRUE(driver.setText(window.filterString().object(), ""));
    }
    // A filter that matches nothing keeps the last preview.
    ASSERT_TRUE(driver.setText(window.filterString().object(), "zzz"));
    // Python is filtered out, so no row is active while the preview below still shows its lines.
    EXPECT_TRUE(window.nameList().isActiveOff());
    EXPECT_EQ(column(window.previewList().object()), (std::vector<std::string>{"__pycache__/", "*.py[cod]"}));

    // The buttons stay enabled with no row; pressing one only closes.
    EXPECT_TRUE(inspector.enabled(window.leftButton().object()));
    ASSERT_TRUE(driver.click(window.leftButton().object()));
    EXPECT_FALSE(isOpen());
    // Filter, list and preview are kept for the next opening.
    window.Open();
    EXPECT_EQ(window.filterString().getContents(), "zzz");
    EXPECT_TRUE(column(window.nameList().object()).empty());
    ASSERT_TRUE(driver.click(window.cancelButton().object()));
    EXPECT_FALSE(isOpen());
}

TEST_F(TemplatePicker, ReloadAndAppendReachAStringTarget)
{
    // "build/" has no final line feed, so the append below must put one between it and the first
    // template line.
    MUI::String editor = MUI::StringBuilder().tagMultiLine(true).tagContents("build/").object();
    SelectGitIgnoreTemplateWindow& window = openPicker(MUI::Root(), editor, {editor.object()});
    ASSERT_TRUE(driver.select(window.nameList().object(), 0));
    ASSERT_TRUE(driver.click(window.middleButton().object()));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(editor.getContents(), "build/\n*.o\n*.obj\n");

    window.Open();
    // Row 2 is Node. The left button replaces the whole text, so nothing of "build/" or the C++
    // lines remains.
    ASSERT_TRUE(driver.select(window.nameList().object(), 2));
    ASSERT_TRUE(driver.click(window.leftButton().object()));
    EXPECT_EQ(editor.getContents(), "node_modules/\n");

    // An empty editor after "_Append" starts with a line break.
    editor.setContents("");
    window.Open();
    // No row is selected here: Node is still highlighted from the opening before, and its text is
    // used again.
    ASSERT_TRUE(driver.click(window.middleButton().object()));
    EXPECT_EQ(editor.getContents(), "\nnode_modules/\n");
}

TEST_F(TemplatePicker, ReloadAndAppendReachATextEditorTargetAndANameText)
{
    MUI::TextEditor editor = MUI::TextEditorBuilder().object();
    MUI::Text name = MUI::TextBuilder().tagContents("none").object();
    editor.setContents("first\n");
    SelectGitIgnoreTemplateWindow& window = openPicker(name, editor, {editor.object(), name.object()});
    ASSERT_TRUE(driver.select(window.nameList().object(), 4));
    ASSERT_TRUE(driver.click(window.middleButton().object()));
    EXPECT_EQ(editor.ExportText(), "first\n\n.vscode/*\n");
    // The name target receives the listed name, without the .gitignore suffix.
    EXPECT_EQ(name.getContents(), "VisualStudioCode");

    window.Open();
    ASSERT_TRUE(driver.select(window.nameList().object(), 1));
    ASSERT_TRUE(driver.click(window.leftButton().object()));
    EXPECT_EQ(editor.ExportText(), "CMakeCache.txt\nCMakeFiles/\n");
    EXPECT_EQ(name.getContents(), "CMake");
}

TEST_F(TemplatePicker, TheNameOnlyUseShowsOkAlone)
{
    MUI::Text name = MUI::TextBuilder().tagContents("none").object();
    // Empty labels select the name-only form: the left button falls back to "Ok" and the middle
    // one is hidden through MUIA_ShowMe.
    SelectGitIgnoreTemplateWindow& window = openPicker(name, MUI::Root(), {name.object()}, "", "");
    EXPECT_EQ(inspector.text(window.leftButton().object()), "Ok");
    EXPECT_EQ(inspector.get(window.middleButton().object(), MUIA_ShowMe), 0u);
    ASSERT_TRUE(driver.select(window.nameList().object(), 0));
    ASSERT_TRUE(driver.click(window.leftButton().object()));
    EXPECT_EQ(name.getContents(), "C++");

    // The default picker looks the same and has no target.
    SelectGitIgnoreTemplateWindow plain;
    keep(plain.object());
    EXPECT_EQ(inspector.get(plain.middleButton().object(), MUIA_ShowMe), 0u);
    // A second picker built in the same test lists the same five templates.
    EXPECT_EQ(column(plain.nameList().object()).size(), 5u);
}

}  // namespace
