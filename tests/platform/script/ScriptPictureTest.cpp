#include <gtest/gtest.h>

#include <standin/renderer.h>

#include "ScriptFixture.h"
#include "support/ScreenBoxes.hpp"
#include "support/TemporaryDirectory.hpp"

#include <unistd.h>

namespace {

using scripted::Gui;
using ScriptPicture = scripted::ScriptTest;

// The `picture` step writes one PNG for each open window, named after the
// file given; a file that cannot be written is a failed check.
TEST_F(ScriptPicture, PictureWritesOneFileForEachOpenWindow)
{
    TemporaryDirectory dir;
    Gui gui(MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Second", MUIA_Window_RootObject,
                          MUI_MakeObject(MUIO_Button, "Second window")));
    const std::string text = "picture \"" + dir.file("run.png") + "\"\npicture \"/nonexistent/drawer/x.png\"\n";
    sim::Driver().runScript(sim::parseScript(text));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");

    const sim::Picture main = sim::readPicture(dir.file("run.png"));
    const sim::Picture second = sim::readPicture(dir.file("run-2.png"));
    sim::Renderer renderer;
    EXPECT_EQ(main.width, renderer.windowBox(gui.window).width);
    EXPECT_EQ(main.height, renderer.windowBox(gui.window).height + renderer.menuBarHeight(gui.window));
    EXPECT_FALSE(second.empty());
    ASSERT_EQ(sim::failedChecks().size(), 1u);
    EXPECT_NE(sim::failedChecks().front().find("/nonexistent/drawer/x.png"), std::string::npos);
    sim::clearFailedChecks();
}

// The `boxes` step writes each open window and each visible object where
// the picture shows it (no desktop: X id 0, the menu bar above the
// contents), and the list rows in view; hidden objects and inactive pages
// are left out.
TEST_F(ScriptPicture, BoxesListWindowsObjectsAndRowsInPictureCoordinates)
{
    TemporaryDirectory dir;
    Gui gui;
    for (int i = 0; i < 40; ++i) {
        DoMethod(gui.list, MUIM_List_InsertSingle, "more", MUIV_List_Insert_Bottom);
    }
    ASSERT_TRUE(driver.scrollTo(gui.list, 16));
    sim::Driver().runScript(sim::parseScript("boxes \"" + dir.file("boxes") + "\"\n"));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");

    const ScreenBoxes boxes = ScreenBoxes::read(dir.file("boxes"));
    EXPECT_EQ(boxes.process, static_cast<int>(::getpid()));
    const sim::Renderer renderer;
    const LONG bar = renderer.menuBarHeight(gui.window);
    const ScreenBox *window = boxes.window("Main");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->xid, 0u);
    EXPECT_EQ(window->y, bar);
    EXPECT_EQ(window->width, renderer.windowBox(gui.window).width);
    EXPECT_EQ(window->height, renderer.windowBox(gui.window).height);

    const ScreenBox *go = boxes.object("Go");
    ASSERT_NE(go, nullptr);
    const sim::Box goBox = inspector.box(inspector.byLabel(gui.window, "Go").front());
    EXPECT_EQ(go->x, goBox.left);
    EXPECT_EQ(go->y, goBox.top + bar);
    EXPECT_EQ(go->width, goBox.width);
    EXPECT_EQ(go->height, goBox.height);
    EXPECT_EQ(go->fields.at(1), "0");  // no user data
    const ScreenBox *field = boxes.objectWithUserData(scripted::makeId("FELD"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->fields.at(0), "String.mui");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(boxes.object("Secret"), nullptr);
    EXPECT_EQ(boxes.object("Page two"), nullptr);
    EXPECT_NE(boxes.object("Page one"), nullptr);

    // Scrolled by one row: the first is out of view, the next ones one
    // below the other inside the list, down to its end.
    const sim::Box list = inspector.box(gui.list);
    const ScreenBox *beta = boxes.row("beta");
    const ScreenBox *gamma = boxes.row("gamma");
    ASSERT_NE(beta, nullptr);
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(boxes.row("alpha"), nullptr);
    EXPECT_EQ(beta->fields.at(0), "1");
    EXPECT_EQ(gamma->fields.at(0), "2");
    EXPECT_EQ(gamma->y, beta->y + 16);
    EXPECT_GT(beta->y, list.top + bar);
    EXPECT_LE(gamma->y + gamma->height, list.top + list.height + bar);
    int rowsInView = 0;
    for (const ScreenBox &box : boxes.all) {
        rowsInView += box.kind == "row" && box.y >= beta->y;
    }
    EXPECT_LT(rowsInView, 43);
    EXPECT_GT(beta->x, list.left);
}

}  // namespace
