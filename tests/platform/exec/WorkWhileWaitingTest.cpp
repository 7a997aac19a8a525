#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <link.h>

#include <dos/dostags.h>

#include <clib/alib_protos.h>
#include <dos/readtoend.h>
#include <proto/dos.h>
#include <proto/muimaster.h>
#include <standin/program.h>

#include "exec/WorkWhileWaiting.h"
#include "support/MuiMasterOpen.hpp"

namespace {

// A pipe with its writer and its reader open.
struct OpenPipe {
    explicit OpenPipe(const std::string& name)
        : writer(Open(name.c_str(), MODE_NEWFILE)), reader(Open(name.c_str(), MODE_OLDFILE))
    {
    }
    ~OpenPipe()
    {
        closeWriter();
        Close(reader);
    }
    OpenPipe(const OpenPipe&) = delete;
    OpenPipe& operator=(const OpenPipe&) = delete;

    void closeWriter()
    {
        if (writer != 0) {
            Close(writer);
            writer = 0;
        }
    }

    BPTR writer;
    BPTR reader;
};

// The work is done by the thread that left it, once, when that thread is
// about to wait for a writer; a read that has its bytes does not do it,
// and neither does another thread's wait.
TEST(WorkWhileWaiting, TheThreadThatLeftItDoesItOnceBeforeItWaitsForAWriter)
{
    OpenPipe pipe("PIPE:work-while-waiting");
    ASSERT_NE(pipe.writer, 0u);
    ASSERT_NE(pipe.reader, 0u);
    int done = 0;
    // The work writes what the read then takes: a read that waited without
    // doing it first would never return.
    standin::exec::leaveForNextWait([&] {
        ++done;
        Write(pipe.writer, "w", 1);
    });

    ASSERT_EQ(Write(pipe.writer, "a", 1), 1);
    char byte = 0;
    ASSERT_EQ(Read(pipe.reader, &byte, 1), 1);
    EXPECT_EQ(byte, 'a');
    EXPECT_EQ(done, 0) << "a read that has its byte does not wait";

    std::thread other([] {
        OpenPipe elsewhere("PIPE:work-while-waiting-elsewhere");
        std::thread late([&] { Write(elsewhere.writer, "o", 1); });
        char mine = 0;
        Read(elsewhere.reader, &mine, 1);
        late.join();
    });
    other.join();
    EXPECT_EQ(done, 0) << "another thread's wait";

    ASSERT_EQ(Read(pipe.reader, &byte, 1), 1);
    EXPECT_EQ(byte, 'w');
    EXPECT_EQ(done, 1);

    // Once: the next wait is a plain one.
    std::thread writer([&] { Write(pipe.writer, "b", 1); });
    ASSERT_EQ(Read(pipe.reader, &byte, 1), 1);
    writer.join();
    EXPECT_EQ(byte, 'b');
    EXPECT_EQ(done, 1);
}

// A read of the rest waits for the last writer: the work comes first.
TEST(WorkWhileWaiting, AReadOfTheRestDoesItBeforeWaitingForTheLastWriter)
{
    OpenPipe pipe("PIPE:work-while-waiting-rest");
    ASSERT_EQ(Write(pipe.writer, "head ", 5), 5);
    standin::exec::leaveForNextWait([&] {
        Write(pipe.writer, "tail", 4);
        pipe.closeWriter();
    });
    std::string text;
    EXPECT_EQ(ReadToEnd(pipe.reader, text), DOSTRUE);
    EXPECT_EQ(text, "head tail");
}

bool renderModuleLoaded()
{
    void* module = dlopen("libplatform_render.so", RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) {
        return false;
    }
    dlclose(module);
    return true;
}

bool threadNamed(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) {
            return true;
        }
    }
    return false;
}

// Holds the dynamic loader's list of loaded objects (as a walk over them
// does) until released, or for a generous bound: a library load meanwhile
// waits for it.
class LoaderHold {
public:
    LoaderHold()
        : thread([this] {
              dl_iterate_phdr(
                  [](dl_phdr_info*, size_t, void* data) {
                      auto* self = static_cast<LoaderHold*>(data);
                      std::unique_lock lock(self->mutex);
                      self->holding = true;
                      self->changed.notify_all();
                      self->changed.wait_for(lock, std::chrono::seconds(10), [self] { return self->released; });
                      self->ended = true;
                      return 1;
                  },
                  this);
          })
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return holding; });
    }
    ~LoaderHold() { release(); }
    LoaderHold(const LoaderHold&) = delete;
    LoaderHold& operator=(const LoaderHold&) = delete;

    // True once the loader is free again (released, or the bound passed).
    bool hasEnded()
    {
        const std::lock_guard lock(mutex);
        return ended;
    }
    void release()
    {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    bool ended = false;
    std::thread thread;
};

// The first window's render module loads beside the wait of the task that
// made it, not in that wait: the program's output is read while the load
// still waits for the loader, and the load ends after it.
TEST(WorkWhileWaiting, TheFirstWindowsRenderModuleLoadsBesideItsTasksWait)
{
    if (renderModuleLoaded()) {
        GTEST_SKIP() << "the render module was loaded by an earlier test of this process";
    }
    MuiMasterOpen muiMaster;
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Fonts", MUIA_Window_RootObject,
                                   MUI_MakeObject(MUIO_Button, "Button"), TAG_DONE);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(renderModuleLoaded()) << "made, not yet waiting";

    bool readWhileHeld = false;
    {
        LoaderHold hold;
        OpenPipe pipe("PIPE:work-while-waiting-fonts");
        // The program's output comes once the load has started (or, when
        // it never starts beside the wait, after a generous bound).
        std::thread program([&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (!threadNamed("render load") && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            Write(pipe.writer, "out", 3);
            pipe.closeWriter();
        });
        std::string text;
        EXPECT_EQ(ReadToEnd(pipe.reader, text), DOSTRUE);
        readWhileHeld = !hold.hasEnded();
        program.join();
        EXPECT_EQ(text, "out");
    }
    EXPECT_TRUE(readWhileHeld) << "the wait loaded the render module itself";
    EXPECT_TRUE(renderModuleLoaded());
    MUI_DisposeObject(window);

    // A whole-program run forked now has no copy of the load's thread, and
    // ends as its program says.
    const sim::ProgramResult run =
        sim::runProgram(sim::ProgramOptions(), sim::Script(), [](int, char**) { return 3; }, "after-the-load");
    EXPECT_EQ(run.signal, 0) << run.standardError;
    EXPECT_EQ(run.exitStatus, 3) << run.standardError;
}

// A program's start prepares its first layout beside its first command in
// the background (the start's git questions): the render module's load
// begins then, before any window is made, not at a wait after one. The
// program ends as its main says while the load may still be under way.
TEST(WorkWhileWaiting, AProgramsFirstBackgroundCommandBeginsTheRenderModulesLoad)
{
    if (renderModuleLoaded()) {
        GTEST_SKIP() << "the render module was loaded by an earlier test of this process";
    }
    const sim::ProgramResult run = sim::runProgram(
        sim::ProgramOptions(), sim::Script(),
        [](int, char**) {
            if (renderModuleLoaded()) {
                return 2;
            }
            const TagItem tags[] = {{SYS_Asynch, 1}, {TAG_DONE, 0}};
            if (::SystemTagList("true", tags) != 0) {
                return 3;
            }
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!renderModuleLoaded() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return renderModuleLoaded() ? 0 : 1;
        },
        "first-command");
    EXPECT_EQ(run.signal, 0) << run.standardError;
    EXPECT_EQ(run.exitStatus, 0) << "2: loaded before the command, 3: no command, 1: not loaded\n"
                                 << run.standardError;

    // One that ends at once, with the load just begun, ends as it says.
    const sim::ProgramResult quick = sim::runProgram(
        sim::ProgramOptions(), sim::Script(),
        [](int, char**) {
            const TagItem tags[] = {{SYS_Asynch, 1}, {TAG_DONE, 0}};
            return ::SystemTagList("true", tags) == 0 ? 5 : 3;
        },
        "quick-end");
    EXPECT_EQ(quick.signal, 0) << quick.standardError;
    EXPECT_EQ(quick.exitStatus, 5) << quick.standardError;
}

}  // namespace
