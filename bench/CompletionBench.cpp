// Times one Tab of filename completion in a shell page on a drawer of 20 000
// entries, from the key to the changed line, with a one-letter and with a
// six-letter word; beside `ls` and `ls -l` of the same drawer run by the
// host's shell. The completion, like `ls -l`, reads every entry's type.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <clib/alib_protos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/tasks.h>

#include "BenchWorld.hpp"
#include "Shell/Completion.hpp"
#include "Shell/LineEdit.hpp"
#include "Shell/ShellPage.hpp"
#include "Shell/ShellService.hpp"

namespace {

namespace fs = std::filesystem;

// A drawer of entries named after four words and a number, so a one-letter
// word matches a quarter of them.
struct Drawer {
    Drawer() {
        char pattern[] = "/tmp/quillmere-completion-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path = pattern;
        const char* words[] = {"alpha", "bravo", "charlie", "delta"};
        const int count = 20000 / bench::scale();
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(words[i % 4]) + std::to_string(i);
            if (i % 10 == 0)
                fs::create_directory(path / name);
            else
                std::ofstream(path / name) << "x";
        }
    }
    ~Drawer() { fs::remove_all(path); }
    fs::path path;
};

Drawer& drawer() {
    static Drawer d;
    return d;
}

// A page in an open window on a console whose writer is a CLI process with
// its current directory on the drawer.
struct PageWorld {
    PageWorld() {
        standin::exec::currentTask();
        directory = Lock(bench::platformPathOf(drawer().path.string()).c_str(), SHARED_LOCK);
        std::promise<void> ready;
        shell = standin::exec::startProcess(
            "bench shell",
            [this, &ready] {
                ready.set_value();
                Wait(SIGBREAKF_CTRL_F);
            },
            true, true, [this](Process* p) { p->pr_CurrentDir = directory; });
        ready.get_future().wait();
        NewList(&console.pendingWrites);
        NewList(&console.heldWrites);
        NewList(&console.pendingReads);
        NewList(&console.pendingWaits);
        pageClass = MUIPage_CreateClass(&service);
        page = NewObject(pageClass->mcc_Class, nullptr, MUIA_Page_Console, &console, TAG_DONE);
        Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, page, TAG_DONE);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        console.page.store(page);
        console.openCount = 1;
        console.writerPort = &shell->pr_MsgPort;
    }
    ~PageWorld() {
        SetAttrs(window, MUIA_Window_Open, FALSE, TAG_DONE);
        MUI_DisposeObject(app);
        MUIPage_DeleteClass(pageClass);
        Signal(&shell->pr_Task, SIGBREAKF_CTRL_F);
    }
    ShellService service{};
    ConsoleUnit console{};
    MUI_CustomClass* pageClass = nullptr;
    Object* page = nullptr;
    Object* window = nullptr;
    Object* app = nullptr;
    Process* shell = nullptr;
    BPTR directory = 0;
};

void tab(benchmark::State& state, const char* typed) {
    PageWorld world;
    ShellPageData* data = MUIPage_Data(world.page);
    for (auto _ : state) {
        state.PauseTiming();
        MUIPage_EndCompletion(world.page);
        LineEdit_SetInput(world.page, typed);
        const std::string before(reinterpret_cast<const char*>(data->lineBuffer), data->lineEnd);
        state.ResumeTiming();
        MUIPage_CompleteKey(world.page);
        if (std::string(reinterpret_cast<const char*>(data->lineBuffer), data->lineEnd) == before)
            state.SkipWithError("the line did not change");
    }
    MUIPage_EndCompletion(world.page);
}

void host(benchmark::State& state, const char* command) {
    const std::string line = std::string(command) + " '" + drawer().path.string() + "' >/dev/null";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0) state.SkipWithError("the command failed");
}

// "b" extends to the common prefix "bravo" of 5 000 names.
void BM_TabOneLetter(benchmark::State& state) { tab(state, "ls b"); }
// "alpha1" is no name of its own: a cycle starts on alpha100/.
void BM_TabSixLetters(benchmark::State& state) { tab(state, "ls alpha1"); }
void BM_Ls(benchmark::State& state) { host(state, "ls"); }
void BM_LsLong(benchmark::State& state) { host(state, "ls -l"); }

BENCHMARK(BM_TabOneLetter)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::applyRounds);
BENCHMARK(BM_TabSixLetters)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::applyRounds);
BENCHMARK(BM_Ls)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::applyRounds);
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::applyRounds);

}  // namespace

BENCHMARK_MAIN();
