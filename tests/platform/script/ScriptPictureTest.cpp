#include <standin/renderer.h>

#include "ScriptFixture.h"
#include "support/TemporaryDirectory.hpp"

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

}  // namespace
