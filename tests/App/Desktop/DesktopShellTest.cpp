// The shell tab on the test's own X server, used as a person uses it: a
// click on the page, a typed command, its output and the prompt in view,
// the mouse wheel showing earlier lines, and the scroll bar dragged. The
// run reports what its page shows into files of the test's scratch drawer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// Written whole before it appears under its name: the test reads a report
// as soon as the name is there.
sim::Result report(const std::string& path, const std::string& text) {
    std::ofstream(path + ".part") << text;
    std::filesystem::rename(path + ".part", path);
    return sim::Result::done();
}

TEST(DesktopShell, ACommandTypedOnThePageShowsItsOutputAndThePromptAndTheWheelAndTheScrollBarScroll) {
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
    const std::string top = scratch.file("top");
    const std::string bottom = scratch.file("bottom");
    sim::Script script = sim::parseScript("wait \"beds.txt\"\nboxes \"" + boxes + "\"\n");
    script.append(openShellTab())
        .act("ready", [ready](Object*) { return report(ready, "ready"); })
        .waitFor("output and prompt",
                 [](Object* app) { return cursorRow(app) == "$" && viewOf(app).find("\n60\n$\n") != std::string::npos; },
                 desktopwaits::StepMs)
        .act("typed", [typed](Object* app) { return report(typed, viewOf(app)); })
        .waitFor("scrolled back",
                 [](Object* app) {
                     Object* page = firstPage(app);
                     return page && sim::Inspector().terminal(terminalOf(page)).viewOffset() >= 9;
                 },
                 desktopwaits::StepMs)
        .act("scrolled", [scrolled](Object* app) { return report(scrolled, viewOf(app)); })
        .waitFor("dragged to the oldest lines",
                 [](Object* app) {
                     Object* page = firstPage(app);
                     if (!page) return false;
                     const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
                     return view.viewOffset() > 0 && view.viewOffset() == view.scrollbackRows();
                 },
                 desktopwaits::StepMs)
        .act("top", [top](Object* app) { return report(top, viewOf(app)); })
        .waitFor("dragged to the newest lines",
                 [](Object* app) {
                     Object* page = firstPage(app);
                     return page && sim::Inspector().terminal(terminalOf(page)).viewOffset() == 0;
                 },
                 desktopwaits::StepMs)
        .act("bottom", [bottom](Object* app) { return report(bottom, viewOf(app)); });
    DesktopRun run(x, options, std::move(script));

    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }, desktopwaits::StartMs)) << "no prompt";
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
    // The page's scroll bar stands right of its terminal.
    const ScreenBox* bar = nullptr;
    for (const ScreenBox& box : shown.all)
        if (box.kind == "object" && !box.fields.empty() && box.fields[0] == "Scrollbar.mui" &&
            std::abs(box.x - (terminal->x + terminal->width)) <= 2 && box.y < terminal->centreY() &&
            box.y + box.height > terminal->centreY())
            bar = &box;
    ASSERT_NE(bar, nullptr) << readFile(boxes);

    ASSERT_TRUE(x.click(terminal->centreX(), terminal->centreY()));
    ASSERT_TRUE(x.type("seq 1 60"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(typed); }, desktopwaits::StepMs)) << readFile(boxes);
    EXPECT_NE(readFile(typed).find("59\n60\n$\n"), std::string::npos) << readFile(typed);

    // Three notches up, three lines each. The pointer is moved off and back
    // first: a synchronous move to where it already is waits in vain.
    const std::string cx = std::to_string(terminal->centreX());
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", cx, std::to_string(terminal->centreY() + 8), "mousemove", "--sync", cx,
                           std::to_string(terminal->centreY()), "click", "--repeat", "3", "4"}));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(scrolled); }, desktopwaits::StepMs));
    const std::string earlier = readFile(scrolled);
    EXPECT_EQ(earlier.find("60\n$"), std::string::npos) << earlier;

    // The scroll bar's knob dragged from the bottom of the bar to its top
    // and back: the oldest lines, then the newest and the prompt.
    const auto drag = [&](int fromY, int toY) {
        const std::string bx = std::to_string(bar->centreX());
        return x.xdotool({"mousemove", "--sync", bx, std::to_string(fromY), "mousedown", "1", "mousemove", "--sync", bx,
                          std::to_string((fromY + toY) / 2), "mousemove", "--sync", bx, std::to_string(toY), "mouseup",
                          "1"});
    };
    ASSERT_TRUE(drag(bar->y + bar->height - 3, bar->y - 20));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(top); }, desktopwaits::StepMs)) << "the drag did not reach the top";
    EXPECT_EQ(readFile(top).find("60\n$"), std::string::npos) << readFile(top);
    EXPECT_NE(readFile(top).find("\n1\n2\n3\n"), std::string::npos) << readFile(top);
    ASSERT_TRUE(drag(bar->y + 3, bar->y + bar->height + 20));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(bottom); }, desktopwaits::StepMs)) << "the drag did not reach the end";
    EXPECT_NE(readFile(bottom).find("59\n60\n$\n"), std::string::npos) << readFile(bottom);

    const ScreenBox* main = shown.window("Quillmere");
    ASSERT_NE(main, nullptr) << readFile(boxes);
    ASSERT_TRUE(x.sendCloseRequest(main->xid));
    const sim::ProgramResult result = run.finish();
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    for (const std::string& check : result.failedChecks) ADD_FAILURE() << check;
    for (const sim::ProtocolError& error : result.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}

}  // namespace
