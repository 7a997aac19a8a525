#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Journey.hpp"

// The keys of the program's buttons, underlined in their labels ("_Cancel"
// is pressed by C): in each window a letter goes into the active field as
// typing; with a button active it presses the button whose key it is, with
// or without Alt and in either case; a letter two buttons share makes the
// next of them active instead of pressing one.
namespace underlined_keys {

using namespace journey;

// The open window other than the main window.
Object* dialogOf(Object* app)
{
    const sim::Inspector in;
    for (Object* window : in.windows(app)) {
        if (window != mainWindow(app) && in.get(window, MUIA_Window_Open) != 0) return window;
    }
    return nullptr;
}

std::vector<Object*> keyedObjects(Object* window)
{
    const sim::Inspector in;
    std::vector<Object*> keyed;
    for (Object* obj : in.byClass(window, MUIC_Area)) {
        if ((in.get(obj, MUIA_ControlChar) & 0xff) != 0 && in.reachable(obj)) keyed.push_back(obj);
    }
    return keyed;
}

char keyOf(Object* obj)
{
    return static_cast<char>(sim::Inspector().get(obj, MUIA_ControlChar) & 0xff);
}

Object* active(Object* window)
{
    return reinterpret_cast<Object*>(sim::Inspector().get(window, MUIA_Window_ActiveObject));
}

Object* stringIn(Object* window)
{
    const sim::Inspector in;
    for (Object* obj : in.byClass(window, MUIC_String)) {
        if (in.reachable(obj)) return obj;
    }
    return nullptr;
}

std::string contentsOf(Object* string)
{
    const auto* text = reinterpret_cast<const char*>(sim::Inspector().get(string, MUIA_String_Contents));
    return text ? text : "";
}

// C as a person presses it: the key and its release; upper case, or with Alt.
constexpr UWORD RawKeyC = 0x33;

sim::Result pressC(Object* window, bool upper, bool alt)
{
    const auto qualifier = static_cast<UWORD>(IEQUALIFIER_RELATIVEMOUSE | (upper ? IEQUALIFIER_LSHIFT : 0) |
                                              (alt ? IEQUALIFIER_LALT : 0));
    if (sim::Result r = sim::Driver().key(window, RawKeyC, qualifier); !r) return r;
    if (sim::Inspector().get(window, MUIA_Window_Open) != 0) {
        sim::Driver().key(window, static_cast<UWORD>(RawKeyC | IECODE_UP_PREFIX), qualifier);
    }
    return sim::Result::done();
}

struct Opener {
    std::string menu, item;
};

// Opens the window, then: a String active takes the Cancel key as typing;
// with a button active, Cancel's key (upper case and with Alt in turn)
// presses Cancel and closes the window, or, shared with another button,
// moves the active object between them until Return presses Cancel.
// What goes wrong is printed (the script runs in the program's process).
void tryWindow(sim::Script& script, const Opener& opener)
{
    const std::string name = opener.item;
    auto note = [name](const std::string& what) { std::cout << "keys: " << name << ": " << what << std::endl; };
    auto round = std::make_shared<int>(0);
    script.act("open " + name, [opener](Object* app) { return sim::Driver().chooseMenu(app, {opener.menu, opener.item}); })
        .waitFor(name + " open", [](Object* app) { return dialogOf(app) != nullptr; }, 5000)
        .act("keys of " + name, [note, round, name](Object* app) {
            Object* window = dialogOf(app);
            Object* cancel = buttonIn(window, "Cancel");
            if (!cancel || keyOf(cancel) != 'c') {
                note("no keyed Cancel");
                return sim::Driver().click(cancel);
            }
            if (Object* string = stringIn(window)) {
                sim::Driver().focus(string);
                const std::string before = contentsOf(string);
                pressC(window, false, false);
                if (contentsOf(string) != before + "c") note("the String did not take the letter");
                if (sim::Inspector().get(window, MUIA_Window_Open) == 0) {
                    note("the letter pressed a button while a String was active");
                    return sim::Result::done();
                }
            }
            std::vector<Object*> shared;
            for (Object* obj : keyedObjects(window)) {
                if (keyOf(obj) == 'c') shared.push_back(obj);
            }
            // A button becomes active, Cancel only where no other can.
            sim::Driver().focus(cancel);
            for (Object* obj : keyedObjects(window)) {
                if (obj != cancel) sim::Driver().focus(obj);
            }
            const bool alt = (*round)++ % 2 == 1;
            if (shared.size() == 1) {
                pressC(window, !alt, alt);
                if (sim::Inspector().get(window, MUIA_Window_Open) != 0) note("the letter did not press Cancel");
                return sim::Result::done();
            }
            // Shared: each press makes the next of them active, none is pressed.
            std::cout << "shared: " << name << std::endl;
            for (size_t i = 0; i < shared.size(); ++i) {
                pressC(window, false, alt);
                if (sim::Inspector().get(window, MUIA_Window_Open) == 0) {
                    note("a shared letter pressed a button");
                    return sim::Result::done();
                }
                if (active(window) == cancel) {
                    sim::Driver().key(window, RAWKEY_RETURN, IEQUALIFIER_RELATIVEMOUSE);
                    if (sim::Inspector().get(window, MUIA_Window_Open) != 0) note("Return did not press Cancel");
                    return sim::Result::done();
                }
            }
            note("the shared letter never made Cancel active");
            return sim::Driver().click(cancel);
        })
        .waitFor(name + " closed", [](Object* app) { return dialogOf(app) == nullptr; }, 5000);
}

TEST_F(Journey, EachWindowsUnderlinedKeysPressTheirButtonsUnlessAFieldTypesThem)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.git({"branch", "side"});
    git.write("a.txt", "two\n");
    world.useRepository();
    const std::vector<Opener> openers = {
        {"Quillmere", "Scan for Local Repositories..."},
        {"Quillmere", "Add Local Repository..."},
        {"Quillmere", "Create New Repository..."},
        {"Quillmere", "Clone Repository..."},
        {"Branch", "Create Branch..."},
        {"Branch", "Rename Branch..."},
        {"Branch", "Delete Branch..."},
        {"Branch", "Switch Branch to..."},
        {"Changes", "Stash All Files..."},
        {"Repository", "Repository Settings..."},
        {"Settings", "Quillmere..."},
        {"Settings", "Git Config Global..."},
    };
    sim::Script script;
    script.waitFor("the changes", [](Object* app) { return dialogOf(app) == nullptr && mainWindow(app); }, 5000);
    for (const Opener& opener : openers) tryWindow(script, opener);
    script.act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    EXPECT_FALSE(holds(run.standardOutput, "keys: ")) << run.standardOutput;
    // The name typed enables the button that shares Cancel's key.
    EXPECT_TRUE(holds(run.standardOutput, "shared: Create Branch...")) << run.standardOutput;
    // Cancel changed nothing.
    EXPECT_EQ(git.gitRun({"branch", "--format=%(refname:short)"}).out, "main\nside\n");
    EXPECT_EQ(git.git({"status", "--porcelain"}), " M a.txt\n");
}

// Rename Branch worked by its keys: R types into the name, and with the
// button active R renames.
TEST_F(Journey, AButtonsKeyDoesItsWork)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    world.useRepository();
    sim::Script script;
    script.act("rename", [](Object* app) { return sim::Driver().chooseMenu(app, {"Branch", "Rename Branch..."}); })
        .waitFor("rename open", [](Object* app) { return dialogOf(app) != nullptr; }, 5000)
        .act("the name",
             [](Object* app) {
                 Object* window = dialogOf(app);
                 Object* string = stringIn(window);
                 sim::Driver().focus(string);
                 sim::Driver().key(window, 0x71, IEQUALIFIER_RELATIVEMOUSE);  // End
                 sim::Driver().keys(window, "-r");
                 return sim::Driver().focus(buttonIn(window, "Rename Branch"));
             })
        .act("R renames", [](Object* app) { return sim::Driver().keys(dialogOf(app), "r"); })
        .waitFor("rename closed", [](Object* app) { return dialogOf(app) == nullptr; }, 5000)
        .act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    EXPECT_EQ(git.gitRun({"branch", "--format=%(refname:short)"}).out, "main-r\n");
}

}  // namespace underlined_keys
