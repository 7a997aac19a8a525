#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/renderer.h>
#include <standin/script.h>

#include "AOS/SafeFormat.hpp"
#include "Journey.hpp"

// Names, messages and git's output that hold the text engine's escapes are
// shown as text in every place, and drawing them opens no host file.
namespace {

using namespace journey;

// Each escape the engine reads, at the start, inside and at the end of a
// text, and pictures naming a FIFO, a device and a drawer. Every one is a
// file name, and the subject of the commit that adds it.
const std::vector<std::string> Hostile = {
    "\033I[5:dev:stdin]notes2.txt",
    "\0338pen\033-lit.txt",
    "\033P[ff0000]red.txt",
    "\033cCENTER\033bBOLD.txt",
    "\033r\033i\033u\033n\033l\033p[00ff00]\0332codes.txt",
    "\033I[5:T:fifo]fifo.txt",
    "\033I[5:dev:zero]zero.txt",
    "\033I[5:T:drawer]drawer.txt",
    "end\033",
    "\033",
};
const std::string RepositoryName = "esc\033[2Jx";
const std::string RemoteName = "remote\033P[ff0000].git";
const std::string StashMessage = "\033bstash\033c";
const std::string HookLine = "hello \033I[5:T:fifo]";

// Every text an open window of the application shows: its objects' texts
// and the cells of its lists' rows.
std::vector<std::string> shownTexts(Object* app)
{
    const sim::Inspector in;
    std::vector<std::string> texts;
    for (Object* window : in.windows(app)) {
        if (in.get(window, MUIA_Window_Open) == 0) {
            continue;
        }
        auto* root = reinterpret_cast<Object*>(in.get(window, MUIA_Window_RootObject));
        for (Object* obj : in.find(root, [](Object*) { return true; })) {
            if (!in.visible(obj)) {
                continue;
            }
            texts.push_back(in.text(obj));
            if (in.isA(obj, MUIC_List)) {
                for (const std::vector<std::string>& row : in.rows(obj)) {
                    texts.insert(texts.end(), row.begin(), row.end());
                }
            }
        }
    }
    return texts;
}

bool anyShown(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return holds(t, part); });
}

// A failed check naming the first outside text that reached a window with
// its escapes, else done.
sim::Result noneObeyed(Object* app)
{
    const std::vector<std::string> texts = shownTexts(app);
    std::vector<std::string> raw = {RepositoryName, RemoteName, StashMessage, HookLine};
    for (const std::string& name : Hostile) {
        if (name != "\033") {  // every escape starts with it
            raw.push_back(name);
        }
    }
    for (const std::string& name : raw) {
        if (anyShown(texts, name)) {
            return sim::Result::refused("shown with its escapes: " + literalText(name));
        }
    }
    return sim::Result::done();
}

// The check that every part is shown as text somewhere, exactly as given
// (escapes of the program's own included).
auto showsAll(std::vector<std::string> parts)
{
    return [parts](Object* app) {
        const std::vector<std::string> texts = shownTexts(app);
        return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return anyShown(texts, p); });
    };
}

// The check that some object or row cell shows exactly this text.
auto showsExactly(std::string text)
{
    return [text](Object* app) {
        const std::vector<std::string> texts = shownTexts(app);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
}

// Selects the first row of a visible list of the main window that has a
// cell starting with the text.
auto selectRow(std::string start)
{
    return [start](Object* app) {
        const sim::Inspector in;
        for (Object* list : in.byClass(mainWindow(app), MUIC_List)) {
            if (!in.visible(list)) {
                continue;
            }
            const std::vector<std::vector<std::string>> rows = in.rows(list);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (const std::string& cell : rows[i]) {
                    if (cell.starts_with(start)) {
                        return sim::Driver().select(list, static_cast<LONG>(i));
                    }
                }
            }
        }
        return sim::Result::refused("no row " + literalText(start));
    };
}

sim::Result click(Object* app, const std::string& label)
{
    Object* button = buttonShowing(app, label);
    return button ? sim::Driver().click(button) : sim::Result::refused("no button " + label);
}

// Ends the run's process when it has not ended in time: a picture escape
// that opened a FIFO would hold it for ever.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit(limit) {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }
    void watch(int pid)
    {
        thread = std::thread([this, pid] {
            std::unique_lock lock(mutex);
            if (!wake.wait_for(lock, limit, [this] { return done; })) {
                fired = true;
                ::kill(pid, SIGKILL);
            }
        });
    }
    std::atomic<bool> fired = false;

private:
    std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

TEST_F(Journey, OutsideTextsAreShownAsTextAndDrawingOpensNoHostFile)
{
    GitFixture& git = world.git;
    git.init(RepositoryName);
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    for (const std::string& name : Hostile) {
        git.commitFiles({{name, "one\n"}}, name);
    }
    git.makeBareRemote(RemoteName);
    git.git({"push", "-q", "-u", "origin", "main"});
    const std::string hook = git.hostPath(RemoteName) + "/hooks/pre-receive";
    std::ofstream(hook) << "#!/bin/sh\nprintf 'hello \\033I[5:T:fifo]\\n'\n";
    ASSERT_EQ(::chmod(hook.c_str(), 0755), 0);
    git.commitFiles({{"a.txt", "to push\n"}}, "to push");
    git.write("a.txt", "stashed\n");
    git.git({"stash", "push", "-q", "-m", StashMessage});
    for (const std::string& name : Hostile) {
        git.write(name, "two\n");
    }
    world.useRepository();
    // What the escapes name in T:: a FIFO nobody writes and a drawer.
    const std::string fifo = world.temporary.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    world.temporary.makeDirectory("drawer");
    // Any open of either is seen here.
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, fifo.c_str(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(opens, world.temporary.file("drawer").c_str(), IN_OPEN), 0);

    std::vector<std::string> changes;
    std::vector<std::string> subjects;
    for (const std::string& name : Hostile) {
        changes.push_back("\033l" + literalText(name));  // the list's own alignment only
        subjects.push_back("\033b" + literalText(name) + "\033n\n");
    }
    const std::string picture = world.temporary.file("main.png");

    sim::Script script;
    script.check("the changes list", showsAll(changes))
        .check("the repository's name, path, remote and branch",
               showsAll({literalText(RepositoryName), "/" + literalText(RepositoryName) + "/", literalText(RemoteName),
                         "\0338main...origin/main"}))
        .act("nothing obeyed", noneObeyed)
        .act("a file", selectRow("\033l" + literalText(Hostile[1])))
        .check("its path above the diff", showsExactly(literalText(Hostile[1])))
        .act("discard it, cancelled", [](Object*) {
            sim::Driver().answerPopup("Discard Changes...");
            sim::Driver().answerRequester("Cancel");
            return sim::Result::done();
        });
    script.append(sim::parseScript("click \"...\"\n"));
    script.act("requesters", ProgramReport::requesters)
        .act("history", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .check("the commit list", showsAll(subjects))
        .act("a commit", selectRow(subjects[3]))
        .check("its subject", showsExactly(literalText(Hostile[3])))
        .check("its file", showsExactly("\033l" + literalText(Hostile[3])))
        .act("stash", [](Object* app) { return clickTab(mainWindow(app), "Stash"); })
        .check("the stash list", showsAll({literalText(StashMessage)}))
        .act("push", [](Object* app) { return click(app, "Push"); })
        .check("the hook's line in the output log", showsAll({literalText(HookLine)}))
        .act("nothing obeyed", noneObeyed);
    // Drawing every window reads the pictures that texts name.
    script.append(sim::parseScript("picture \"" + picture + "\"\n"));
    script.act("repositories", [](Object* app) { return click(app, "Current Repository"); })
        .check("the repository list", showsAll({"\0338" + literalText(RepositoryName)}))
        .act("nothing obeyed", noneObeyed)
        .act("log", ProgramReport::outputLog);
    script.append(sim::parseScript("picture \"" + world.temporary.file("repositories.png") + "\"\nmenu \"Quillmere\" \"Quit\"\n"));

    Watchdog watchdog(std::chrono::seconds(120));
    sim::ProgramOptions options = world.options();
    options.started = [&watchdog](int pid) { watchdog.watch(pid); };
    const sim::ProgramResult run = sim::runProgram(options, std::move(script));

    ASSERT_FALSE(watchdog.fired) << "the run was held";
    expectClean(run);
    // The requester's body: the program's pen, then the name as text.
    EXPECT_TRUE(holds(run.standardOutput, "\0338" + literalText(Hostile[1]))) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "> remote: " + literalText(HookLine))) << run.standardOutput;
    EXPECT_FALSE(sim::readPicture(picture).empty());
    char event[sizeof(inotify_event) + 256];
    EXPECT_LT(::read(opens, event, sizeof event), 0) << "the FIFO or the drawer was opened";
    ::close(opens);
}

}  // namespace
