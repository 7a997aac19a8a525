/*
 * Runs the whole program through scripted user actions and checks how its loop treats quit
 * requests, signals, return ids and the repository it starts with. Each test builds a sim::Script
 * of named steps, passes it to world.run and then judges the exit status, the printed text and the
 * files left behind. Steps report by printing, because the checks see the run only through its
 * result. A requester's answer has to be given before the step that brings the requester up. The
 * last test stands apart: it calls a plain function and runs no program.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "App/ShellPageHooks.hpp"
#include "App/ShellStartCommand.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ProgramWorld.hpp"

namespace {

// All 32 bits set. The dispatcher test further down queues 0xFFFFFFFE, the id just below this one,
// which must be published as an event and not end the run.
constexpr ULONG LoopQuitId = 0xFFFFFFFFUL;
const std::string BusyText = "Can't quit now!\nSome asl popups are opened!";

// A plain substring search: two separate calls say nothing about order. Where order matters, the
// tests put neighbouring lines into one searched text, newlines included.
bool runHolds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Asks a new inspector at each call, so a waitFor step can poll it for the current number.
std::size_t requesterCount()
{
    return sim::Inspector().requesters().size();
}

class RunLoop : public ::testing::Test {
protected:
    void SetUp() override { standin::openurl::recordOnly(); }

    // gtest builds a new fixture for each test, so tests share no world. The rounds of a loop
    // inside one test do share it.
    ProgramWorld world;
};

// A quit request while a file requester is open is refused with a
// requester, and the run goes on; once the requester is closed, the end of
// the script quits.
TEST_F(RunLoop, EveryQuitRequestGoesThroughTheQuitGuard)
{
    using Trigger = std::function<sim::Result(Object*)>;
    struct Case {
        std::string name;
        Trigger quit;
    };
    // Looks the window up when the step runs, since the application object is known only then.
    const auto mainWindow = [](Object* app) { return sim::Inspector().window(app, WindowIds::Main.id); };
    const std::vector<Case> cases = {
        {"menu", [](Object* app) { return sim::Driver().chooseMenu(app, LoopQuitId); }},
        {"close gadget", [=](Object* app) { return sim::Driver().closeWindow(mainWindow(app)); }},
        {"Ctrl-C",
         [](Object*) {
             // This step and the SIGINT one report done as soon as the signal is sent, before the
             // loop has reacted. That is why the script then waits for the refusing requester
             // instead of going straight on.
             sim::Driver().sendBreak(SIGBREAKF_CTRL_C);
             return sim::Result::done();
         }},
        {"SIGINT",
         [](Object*) {
             std::raise(SIGINT);
             return sim::Result::done();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built again for each case, because run takes the script by move.
        sim::Script script;
        script
            .act("open a file requester",
                 [](Object*) {
                     Components::SaveOutputLogWindow& window = WindowRegistry::instance().saveOutputLog;
                     window.Open();
                     return sim::Driver().openFileRequester(window.getPopasl().object());
                 })
            .act("answer",
                 [](Object*) {
                     // Given before the quit step, so that the refusing requester finds its answer
                     // ready and does not hold up the steps after it.
                     sim::Driver().answerRequester("Ok");
                     return sim::Result::done();
                 })
            .act("quit", c.quit)
            .waitFor("refused", [](Object*) { return requesterCount() == 1; }, 5000)
            .act("still running",
                 [](Object*) {
                     std::cout << "still running" << std::endl;
                     // The open file requester is what makes the program refuse. If it stayed
                     // open, the quit at the end of the script would be refused too.
                     return sim::Driver().cancelFileRequester(
                         WindowRegistry::instance().saveOutputLog.getPopasl().object());
                 })
            .act("requesters", ProgramReport::requesters);
        const sim::ProgramResult run = world.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty());
        // gtest evaluates the text after << only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
        // Both lines are searched as one text, so the refusal must be the first requester reported
        // after the step that proves the program still runs.
        EXPECT_TRUE(runHolds(run.standardOutput, "still running\nrequester: " + BusyText + "\n")) << run.standardOutput;
        EXPECT_TRUE(runHolds(run.standardOutput, "Application finished!\n"));
    }
}

TEST_F(RunLoop, AFileRequesterOfAnyOfTheSixWindowsRefusesTheQuit)
{
    using Popasl = std::function<Object*()>;
    // Functions instead of object pointers: the registry is asked for the popup each time a step
    // needs it, not while this table is being built.
    const std::vector<std::pair<std::string, Popasl>> windows = {
        {"add", [] { return WindowRegistry::instance().addLocalRepository.pathPopup().object(); }},
        {"create", [] { return WindowRegistry::instance().createNewRepository.pathPopup().object(); }},
        {"clone", [] { return WindowRegistry::instance().cloneRepository.pathPopup().object(); }},
        {"settings", [] { return WindowRegistry::instance().appSettings.commandPopup(0).object(); }},
        {"scan", [] { return WindowRegistry::instance().scanForLocalRepositories.pathPopup().object(); }},
        {"save", [] { return WindowRegistry::instance().saveOutputLog.getPopasl().object(); }},
    };
    for (const auto& [name, popasl] : windows) {
        SCOPED_TRACE(name);
        sim::Script script;
        script
            .act("open the window and its requester",
                 [popasl = popasl, name = name](Object* app) {
                     const sim::Inspector inspector;
                     // Goes from the popup object to its window and opens it by attribute, so the
                     // same step serves all six windows whatever their own opening methods look
                     // like.
                     Object* window = reinterpret_cast<Object*>(inspector.get(popasl(), MUIA_WindowObject));
                     SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
                     (void)app;
                     // The settings window's command fields are on its "External Tools" tab.
                     if (name == "settings") {
                         auto& settings = WindowRegistry::instance().appSettings;
                         // If the tab cannot be clicked, that failure becomes the result of the
                         // step and no file requester is tried.
                         if (const sim::Result shown = sim::Driver().clickTab(settings.tabsContainer().object(), 4); !shown) return shown;
                     }
                     // The answer meant for the refusal in the next step, not for the file
                     // requester, which a later step cancels.
                     sim::Driver().answerRequester("Ok");
                     return sim::Driver().openFileRequester(popasl());
                 })
            .act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, LoopQuitId); })
            .act("close the requester", [popasl = popasl](Object*) { return sim::Driver().cancelFileRequester(popasl()); })
            .act("requesters", ProgramReport::requesters);
        const sim::ProgramResult run = world.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
        // No separate "still running" line is needed here: the requesters are printed by a step
        // after the quit, which is reached only if the quit was refused.
        EXPECT_TRUE(runHolds(run.standardOutput, "requester: " + BusyText + "\n")) << run.standardOutput;
    }
}

TEST_F(RunLoop, CtrlDOnlyWakesTheLoop)
{
    // The condition of the wait is true at its first look, so the wait only puts a step between
    // the signal and the print. The printed line then shows that the signal did not end the run.
    sim::Script script;
    script
        .act("Ctrl-D",
             [](Object*) {
                 sim::Driver().sendBreak(SIGBREAKF_CTRL_D);
                 return sim::Result::done();
             })
        .waitFor("a pass", [](Object*) { return true; }, 1000)
        .act("after", [](Object*) {
            std::cout << "still running" << std::endl;
            return sim::Result::done();
        });
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(runHolds(run.standardOutput, "still running\n")) << run.standardOutput;
    EXPECT_TRUE(run.protocolErrors.empty());
}

// Sees every plain event of the return-id range.
struct IdRecorder : EventHandler {
    void onEvent(int eventId) override { seen.insert(eventId); }
    // A set keeps an id once however often its event comes, so the test shows that an event
    // arrived, not how many times.
    std::set<int> seen;
};

TEST_F(RunLoop, IdsLeftByTheDispatcherArePublishedAndHandledOnesAreNot)
{
    // Static, so the steps can use it without capturing it and the pointer given to the event bus
    // stays valid after each step returns.
    static IdRecorder recorder;
    const std::vector<ULONG> published = {1010, 1044, 1045, 1046, 5000, 0xFFFFFFFEUL};
    const ULONG handled = 1000;  // About opens its window
    sim::Script script;
    script.act("subscribe and queue", [published](Object* app) {
        for (const ULONG id : published) {
            // Subscribes before queueing, so each id has a listener by the time the loop takes it
            // up.
            EventBus::instance().subscribe(static_cast<int>(id), static_cast<EventHandler*>(&recorder));
            queueReturnId(app, id);
        }
        // The handled id gets the recorder as well. Without this subscription, the missing "seen
        // 1000" line would prove nothing.
        EventBus::instance().subscribe(static_cast<int>(handled), static_cast<EventHandler*>(&recorder));
        return queueReturnId(app, handled);
    });
    script.act("report", [](Object*) {
        for (const int id : recorder.seen) {
            // Ids are stored as int, so 0xFFFFFFFE is kept as -2. The cast back prints 4294967294,
            // the text that std::to_string makes of the id in the check.
            std::cout << "seen " << static_cast<ULONG>(id) << std::endl;
        }
        return sim::Result::done();
    });
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    for (const ULONG id : published) {
        EXPECT_TRUE(runHolds(run.standardOutput, "seen " + std::to_string(id) + "\n")) << id;
    }
    EXPECT_FALSE(runHolds(run.standardOutput, "seen 1000\n"));
}

TEST_F(RunLoop, PulledFromTheMenuReachesThePullButton)
{
    world.git.init();
    world.git.write("a.txt", "one\n");
    world.git.commitAll("first");
    world.git.makeBareRemote();
    // With -u, main gets origin/main as its upstream, so a plain "git pull" knows what to pull
    // from.
    world.git.git({"push", "-q", "-u", "origin", "main"});
    world.useRepository();
    sim::Script script;
    // 1010 is also among the ids that the dispatcher test expects to be published, so the pull is
    // reached through an event.
    script.act("pull", [](Object* app) { return sim::Driver().chooseMenu(app, 1010); })
        .act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    // Looks only for the logged command line, not for what the pull brought.
    EXPECT_TRUE(runHolds(run.standardOutput, "> git pull")) << run.standardOutput;
}

TEST_F(RunLoop, RepositoryCommandWithoutACurrentRepositoryEndsTheProgram)
{
    sim::Script script;
    // The world was given no repository, so handling this id throws. The exception leaves the
    // loop, and the step named "never" must not be reached.
    script.act("open in shell", [](Object* app) { return queueReturnId(app, 1016); })
        .act("never", [](Object*) {
            std::cout << "still running" << std::endl;
            return sim::Result::done();
        });
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_TRUE(runHolds(run.standardError, "Runtime exception: ")) << run.standardError;
    EXPECT_TRUE(runHolds(run.standardError, "no current repository")) << run.standardError;
    EXPECT_FALSE(runHolds(run.standardOutput, "still running"));
    // The quit test expects this line after a normal end. Its absence shows that the exception
    // skipped the usual way out.
    EXPECT_FALSE(runHolds(run.standardOutput, "Application finished!"));
}

TEST_F(RunLoop, MissingRepositoryIsReportedOnceAndStopsBeingCurrent)
{
    // Only the list entry is written and the drawer is not created, so the program starts with a
    // current repository it cannot find.
    world.writeRepositoryList("gone", world.programDir.platformPath() + "/gone");
    // Answered ahead: the requester comes before the main window opens.
    sim::Driver().answerRequester("Ok");
    sim::Script script;
    script.act("requesters", ProgramReport::requesters).act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // The path was written without a final slash but is shown with one; the full stop after it
    // ends the sentence.
    const std::string text = "Can't find gone\nIt was last seen at " + world.programDir.platformPath() + "/gone/.";
    // Wants the text at the start of a line, so the copy with "requester: " before it, which the
    // next check looks for, does not count here.
    EXPECT_TRUE(runHolds(run.standardOutput, "\n" + text + "\n")) << run.standardOutput;
    EXPECT_TRUE(runHolds(run.standardOutput, "requester: " + text + "\n")) << run.standardOutput;
    // A second requester would be printed right after the first, so this pair of lines must be
    // missing.
    EXPECT_FALSE(runHolds(run.standardOutput, "requester: " + text + "\nrequester: "));
    EXPECT_FALSE(runHolds(run.standardOutput, "Current repository not set!"));
    const std::string list = world.programDir.read("settings/quillmere.repositories.json");
    // Read after the run, the list has lost its "current" mark but still holds the entry: the
    // repository is not forgotten, only no longer current.
    EXPECT_FALSE(runHolds(list, "current")) << list;
    EXPECT_TRUE(runHolds(list, "gone")) << list;
}

TEST_F(RunLoop, NoRepositoryAtStartIsLogged)
{
    // No repository is set up in this world. The log must say so, and git's version is still asked
    // for.
    sim::Script script;
    script.act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_TRUE(runHolds(run.standardOutput, "|info| Current repository not set!\n")) << run.standardOutput;
    EXPECT_TRUE(runHolds(run.standardOutput, "|info| > git version\n")) << run.standardOutput;
}

TEST_F(RunLoop, ShellPageHooksPutPagesIntoTheShellGroupAndTakeThemOut)
{
    sim::Script script;
    script.act("add and remove", [](Object* app) {
        const sim::Inspector inspector;
        // The group is found by the id in its user data. front() needs at least one match, so the
        // group must already exist when this step runs.
        Object* group = inspector.byUserData(app, WindowIds::CliGroup.id).front();
        Object* page = MUI::TextBuilder().tagContents("page").object().object();
        const std::size_t before = inspector.children(group).size();
        const ULONG added = AppCore_AddShellPage(page);
        const std::vector<Object*> children = inspector.children(group);
        // Prints 1 only if the group grew by exactly one child and the page is the last of them.
        std::cout << "added " << added << " " << (children.size() == before + 1 && children.back() == page)
                  << std::endl;
        AppCore_RemoveShellPage(page);
        std::cout << "removed " << (inspector.children(group).size() == before)
                  << " parent " << (inspector.parent(page) == nullptr) << std::endl;
        // Not disposed by the hook: the page can go back in.
        AppCore_AddShellPage(page);
        // The page stays in the group at the end, and a MUI group disposes its children, so the
        // step need not dispose it.
        std::cout << "again " << (inspector.parent(page) == group) << std::endl;
        return sim::Result::done();
    });
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // One text for all three lines, so they must come in this order with nothing printed between
    // them.
    EXPECT_TRUE(runHolds(run.standardOutput, "added 1 1\nremoved 1 parent 1\nagain 1\n")) << run.standardOutput;
    EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
}

TEST(ShellStartCommand, HandleIsWrittenInLowerCaseHexadecimalWithoutLeadingZeros)
{
    // 0x00ab12cd becomes "ab12cd". The second value needs more than 32 bits and must come out
    // whole, not cut to its lower half.
    EXPECT_EQ(shellStartCommand(0x00ab12cdU), "run newshell skelda:PORTab12cd from skelda/morvash-startup");
    EXPECT_EQ(shellStartCommand(0x7f0000001000ULL), "run newshell skelda:PORT7f0000001000 from skelda/morvash-startup");
}

}  // namespace
