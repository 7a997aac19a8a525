// The shell tab on the test's own X server, used as a person uses it: a
// click on the page, a typed command, its output and the prompt in view,
// and the mouse wheel showing earlier lines. The run reports what its page
// shows into files of the test's scratch drawer.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <standin/script.h>

#include "App/ShellTab/ShellTabRun.hpp"
#include "support/DesktopRun.hpp"
#include "support/ProgramWorld.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

namespace {

using namespace shelltabrun;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the page shows, row by row (the view, scrolled back or not).
std::string viewOf(Object* app) {
    Object* page = firstPage(app);
    if (!page) return "(no page)";
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    IPTR rows = 0;
    GetAttr(MUIA_Terminal_Rows, terminalOf(page), &rows);
    std::string text;
    for (LONG r = 1; r <= static_cast<LONG>(rows); ++r) text += view.viewRowText(r) + "\n";
    return text;
}

// Written whole under another name first: the test reads the file as soon
// as it exists.
sim::Result report(const std::string& path, const std::string& text) {
    std::ofstream(path + ".part") << text;
    std::filesystem::rename(path + ".part", path);
    return sim::Result::done();
}

TEST(DesktopShell, ACommandTypedOnThePageShowsItsOutputAndThePromptAndTheWheelScrolls) {
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    ProgramWorld world;
    world.git.init();
    world.git.commitFiles({{"beds.txt", "west bed: lettuce\n"}}, "first");
    world.git.write("beds.txt", "west bed: spinach\n");
    world.useRepository();
    TemporaryDirectory scratch;
    std::filesystem::copy(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda", scratch.file("skelda"),
                          std::filesystem::copy_options::recursive);
    scratch.makeDirectory("home");
    sim::ProgramOptions options = world.options();
    options.currentDirectory = scratch.path();
    options.environment["HOME"] = scratch.file("home");

    const std::string boxes = scratch.file("boxes");
    const std::string ready = scratch.file("ready");
    const std::string typed = scratch.file("typed");
    const std::string scrolled = scratch.file("scrolled");
    sim::Script script = sim::parseScript("wait \"beds.txt\"\nboxes \"" + boxes + "\"\n");
    script.append(openShellTab())
        .act("ready", [ready](Object*) { return report(ready, "ready"); })
        .waitFor("output and prompt",
                 [](Object* app) { return cursorRow(app) == "$" && viewOf(app).find("\n60\n$\n") != std::string::npos; },
                 20000)
        .act("typed", [typed](Object* app) { return report(typed, viewOf(app)); })
        .waitFor("scrolled back",
                 [](Object* app) {
                     Object* page = firstPage(app);
                     return page && sim::Inspector().terminal(terminalOf(page)).viewOffset() > 0;
                 },
                 20000)
        .act("scrolled", [scrolled](Object* app) { return report(scrolled, viewOf(app)); });
    DesktopRun run(x, options, std::move(script));

    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }, 20000)) << "no prompt";
    const ScreenBoxes shown = run.waitForBoxes(boxes, [](const ScreenBoxes& b) {
        const ScreenBox* main = b.window("Quillmere");
        if (!main || main->xid == 0) return false;
        for (const ScreenBox& box : b.all)
            if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "PowerTerm.mcc") return true;
        return false;
    });
    const ScreenBox* terminal = nullptr;
    for (const ScreenBox& box : shown.all)
        if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "PowerTerm.mcc") terminal = &box;
    ASSERT_NE(terminal, nullptr) << readFile(boxes);

    ASSERT_TRUE(x.click(terminal->centreX(), terminal->centreY()));
    ASSERT_TRUE(x.type("seq 1 60"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(typed); }, 20000)) << readFile(boxes);
    EXPECT_NE(readFile(typed).find("59\n60\n$\n"), std::string::npos) << readFile(typed);

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(x.click(terminal->centreX(), terminal->centreY(), 4));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(scrolled); }, 20000));
    const std::string earlier = readFile(scrolled);
    EXPECT_EQ(earlier.find("60\n$"), std::string::npos) << earlier;

    const ScreenBox* main = shown.window("Quillmere");
    ASSERT_NE(main, nullptr) << readFile(boxes);
    ASSERT_TRUE(x.sendCloseRequest(main->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

}  // namespace
