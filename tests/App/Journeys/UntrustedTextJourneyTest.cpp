#include <gtest/gtest.h>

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

// Sees every open of the files it watches.
class OpenWatch {
public:
    OpenWatch() : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watch(const std::string& path) const { return fd >= 0 && ::inotify_add_watch(fd, path.c_str(), IN_OPEN) >= 0; }
    bool opened() const
    {
        char event[sizeof(inotify_event) + 256];
        return ::read(fd, event, sizeof event) >= 0;
    }

private:
    int fd;
};

// The program run with the script; `held` tells whether it had to be ended
// because it did not end in time.
sim::ProgramResult runWatched(sim::ProgramOptions options, sim::Script script, bool& held)
{
    Watchdog watchdog(std::chrono::seconds(120));
    options.started = [&watchdog](int pid) { watchdog.watch(pid); };
    sim::ProgramResult run = sim::runProgram(options, std::move(script));
    held = watchdog.fired;
    return run;
}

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
    const OpenWatch opens;
    ASSERT_TRUE(opens.watch(fifo));
    ASSERT_TRUE(opens.watch(world.temporary.file("drawer")));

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
    script.act("the changes' \"...\"", clickChangesMenuButton);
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

    bool held = false;
    const sim::ProgramResult run = runWatched(world.options(), std::move(script), held);
    ASSERT_FALSE(held) << "the run was held";
    expectClean(run);
    // The requester's body: the program's pen, then the name as text.
    EXPECT_TRUE(holds(run.standardOutput, "\0338" + literalText(Hostile[1]))) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "> remote: " + literalText(HookLine))) << run.standardOutput;
    EXPECT_FALSE(sim::readPicture(picture).empty());
    EXPECT_FALSE(opens.opened()) << "the FIFO or the drawer was opened";
}

// Names that hold escapes, line ends and bidirectional overrides, in every
// window that shows them: the main window's lists, the Ignore Files and
// "Stash..." windows' file lists, the branch windows, the commit's header
// and Scan for Local Repositories' results. Each shows the name literally,
// with the line end and the override visible, and drawing every window opens
// no file that a picture escape names.
const std::vector<std::string> Shown = {
    "u\033I[5:PROGDIR:fifo1]\033bBOLD.txt",
    "two\nlines.txt",
    "cr\rx.txt",
    "rtl\u202Etxt.exe",
    "iso\u2067late\u2069.txt",
};
const std::string Branch = "rtl\u202Ebranch";
const std::string Subject = "subject \u202Eevil \u2066";
const std::string Author = "auth\u202Eor";
const std::string ScannedRepository = "r\033I[5:PROGDIR:fifo1]\033bBOLD\u202E";

// A failed check naming the first raw outside text (or a part that only a
// raw one holds) that reached an open window, else done.
sim::Result noRawText(Object* app)
{
    std::vector<std::string> raw = Shown;
    raw.insert(raw.end(), {Branch, Subject, Author, ScannedRepository, "\033I[5:PROGDIR", "\u202E", "\u2066",
                           "\u2067", "two\nlines", "cr\rx"});
    const std::vector<std::string> texts = shownTexts(app);
    for (const std::string& part : raw) {
        if (anyShown(texts, part)) {
            return sim::Result::refused("shown as it is: " + literalText(part));
        }
    }
    return sim::Result::done();
}

// The check that the open window of that title lists exactly these rows
// (in any order), as plain text.
auto listsInWindow(std::string title, std::vector<std::string> rows)
{
    return [title, rows](Object* app) {
        Object* window = openWindow(app, title);
        if (window == nullptr) {
            return false;
        }
        for (Object* list : sim::Inspector().byClass(window, MUIC_List)) {
            std::vector<std::string> shown = plainRows(list);
            std::vector<std::string> wanted = rows;
            std::sort(shown.begin(), shown.end());
            std::sort(wanted.begin(), wanted.end());
            if (shown == wanted) {
                return true;
            }
        }
        return false;
    };
}

sim::Result closeWindowTitled(Object* app, const std::string& title)
{
    Object* window = openWindow(app, title);
    return window ? sim::Driver().closeWindow(window) : sim::Result::refused("no window " + title);
}

// Marks every row of the main window's changes list.
sim::Result markAllChanges(Object* app)
{
    const sim::Inspector in;
    for (Object* list : in.byClass(mainWindow(app), MUIC_List)) {
        const std::vector<std::vector<std::string>> rows = in.rows(list);
        const bool changes = std::any_of(rows.begin(), rows.end(), [](const std::vector<std::string>& row) {
            return std::any_of(row.begin(), row.end(),
                               [](const std::string& cell) { return holds(cell, literalText(Shown[1])); });
        });
        if (in.visible(list) && changes) {
            std::vector<LONG> all(rows.size());
            for (std::size_t i = 0; i < all.size(); ++i) {
                all[i] = static_cast<LONG>(i);
            }
            return sim::Driver().mark(list, all);
        }
    }
    return sim::Result::refused("no changes list");
}

TEST_F(Journey, EveryWindowShowsNamesLiterallyWithLineEndsAndOverridesVisible)
{
    GitFixture& git = world.git;
    git.init();  // the current repository
    git.init(ScannedRepository);
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    git.git({"branch", Branch});
    git.write("b.txt", "b\n");
    git.git({"add", "b.txt"});
    git.git({"commit", "-q", "--author=" + Author + " <a@example.org>", "-m", Subject});
    for (const std::string& name : Shown) {
        git.write(name, "new\n");
    }
    world.useRepository();
    // What the picture escape names beside the program: a FIFO nobody
    // writes, whose every open is seen.
    const std::string fifo = world.programDir.file("fifo1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const OpenWatch opens;
    ASSERT_TRUE(opens.watch(fifo));

    std::vector<std::string> literal;
    for (const std::string& name : Shown) {
        literal.push_back(literalText(name));
    }
    const std::vector<std::string> visible = {"u^[I[5:PROGDIR:fifo1]^[bBOLD.txt", "two^Jlines.txt", "cr^Mx.txt",
                                              "rtl<U+202E>txt.exe", "iso<U+2067>late<U+2069>.txt"};
    EXPECT_EQ(literal, visible);
    const std::string picture = world.temporary.file("windows.png");
    const auto draw = [&picture](sim::Script& script) {
        script.append(sim::parseScript("picture \"" + picture + "\"\n"));
    };

    sim::Script script;
    std::vector<std::string> changes;
    for (const std::string& name : literal) {
        changes.push_back("\033l" + name);
    }
    script.check("the changes list", showsAll(changes)).act("nothing raw", noRawText);
    draw(script);
    script.act("mark every change", markAllChanges)
        .act("ignore them", [](Object* app) {
            sim::Driver().answerPopup("Ignore Files (add to .gitignore)");
            return click(app, "...");
        })
        .check("the Ignore Files window's list", listsInWindow("Ignore File (add to .gitignore)...", literal))
        .act("nothing raw", noRawText);
    draw(script);
    script.act("cancel", [](Object* app) { return closeWindowTitled(app, "Ignore File (add to .gitignore)..."); })
        .act("mark every change", markAllChanges)
        .act("stash them", [](Object* app) {
            sim::Driver().answerPopup("Stash...");
            return click(app, "...");
        })
        .check("the Stash window's list", listsInWindow("Stash...", literal))
        .act("nothing raw", noRawText);
    draw(script);
    script.act("cancel", [](Object* app) { return closeWindowTitled(app, "Stash..."); })
        .act("delete branch", [](Object* app) { return sim::Driver().chooseMenu(app, {"Branch", "Delete Branch..."}); })
        .check("the branch", showsAll({literalText(Branch)}))
        .act("nothing raw", noRawText);
    draw(script);
    script.act("close", [](Object* app) { return closeWindowTitled(app, "Delete Branch..."); })
        .act("history", [](Object* app) { return clickTab(mainWindow(app), "History"); })
        .check("the commit list", showsAll({literalText(Subject), literalText(Author)}))
        .act("the commit", selectRow("\033b" + literalText(Subject)))
        .check("its header", showsExactly(literalText(Subject)))
        .act("nothing raw", noRawText);
    draw(script);
    std::string drawer = git.platformPath("repo");
    drawer.resize(drawer.size() - std::string("repo").size());  // with its separator
    script.act("scan", [](Object* app) {
            return sim::Driver().chooseMenu(app, {"Quillmere", "Scan for Local Repositories..."});
        })
        .act("the drawer", [drawer](Object* app) {
            Object* window = openWindow(app, "Scan For Local Repositories...");
            if (window == nullptr) {
                return sim::Result::refused("no scan window");
            }
            return sim::Driver().setText(sim::Inspector().byClass(window, MUIC_String).front(), drawer);
        })
        .act("scan it", [](Object* app) {
            sim::Driver().answerRequester("Ok");
            return sim::Driver().click(buttonIn(openWindow(app, "Scan For Local Repositories..."), "Scan"));
        })
        .act("the found repository", [drawer](Object* app) {
            const std::string row = literalText(drawer + ScannedRepository);
            return showsExactly(row)(app) ? sim::Result::done() : sim::Result::refused("no row " + row);
        })
        .act("nothing raw", noRawText);
    draw(script);
    script.append(sim::parseScript("menu \"Quillmere\" \"Quit\"\n"));

    bool held = false;
    const sim::ProgramResult run = runWatched(world.options(), std::move(script), held);
    ASSERT_FALSE(held) << "the run was held";
    expectClean(run);
    EXPECT_FALSE(sim::readPicture(picture).empty());
    EXPECT_FALSE(opens.opened()) << "the FIFO was opened";
}

}  // namespace
