#pragma once

#include <unistd.h>

#include <future>
#include <string>
#include <vector>

#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/tasks.h>

#include "Shell/Completion.hpp"
#include "Shell/LineEdit.hpp"
#include "ShellPageFixture.hpp"
#include "support/TemporaryDirectory.hpp"

// A shown page on a console whose writer is a stand-in CLI process with its
// current directory on a fixture drawer: a drawer, three files sharing their
// first five letters, a link to the drawer and a broken one, an icon file,
// names with a blank, an ESC byte and a double quote, and "two" beside
// "two words.txt".
class CompletionFixture : public ShellPageFixture {
protected:
    void SetUp() override {
        ShellPageFixture::SetUp();
        dir.makeDirectory("docs");
        for (const char* name : {"notes1.txt", "notes2.txt", "Notes3.txt", "icon.info", "my file.txt",
                                 "esc\033name", "quo\"te", "two", "two words.txt"})
            dir.write(name, "x");
        ASSERT_EQ(symlink("docs", dir.file("linkdir").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", dir.file("dead").c_str()), 0);
        startShell();
        ASSERT_NE(showPage(), nullptr);
        console.page.store(page);
        console.openCount = 1;
        console.writerPort = &shell->pr_MsgPort;
    }

    void TearDown() override {
        Signal(&shell->pr_Task, SIGBREAKF_CTRL_F);
        ended.wait();
        waitUntilEnded(&shell->pr_Task);
        UnLock(shellDir);
        for (BPTR lock : pathLocks) UnLock(lock);
        ShellPageFixture::TearDown();
    }

    void startShell() {
        standin::taskAlive(nullptr);
        shellDir = Lock(dir.platformPath().c_str(), SHARED_LOCK);
        std::promise<void> ready;
        shell = standin::exec::startProcess(
            "test shell",
            [this, &ready] {
                ready.set_value();
                Wait(SIGBREAKF_CTRL_F);
                endedPromise.set_value();
            },
            true, true, [this](Process* p) { p->pr_CurrentDir = shellDir; });
        ready.get_future().wait();
    }

    static void waitUntilEnded(Task* task) {
        for (int i = 0; i < 500 && standin::taskAlive(task); ++i) Delay(1);
    }

    // The shell's command path: one drawer per name, in order.
    void commandPath(const std::vector<std::string>& drawers) {
        auto* cli = static_cast<CommandLineInterface*>(BADDR(shell->pr_CLI));
        pathEntries.resize(drawers.size());
        for (size_t i = 0; i < drawers.size(); ++i) {
            pathLocks.push_back(Lock((dir.platformPath() + "/" + drawers[i]).c_str(), SHARED_LOCK));
            pathEntries[i].cde_Lock = pathLocks.back();
            pathEntries[i].cde_Next = i + 1 < drawers.size() ? reinterpret_cast<BPTR>(&pathEntries[i + 1]) : 0;
        }
        cli->cli_CommandDir = reinterpret_cast<BPTR>(pathEntries.data());
    }

    // Completion_Start on a typed line with the cursor at its end, from a
    // fresh pool; the candidates' texts in set order.
    LONG request(const std::string& line, ULONG flags, std::vector<std::string>* texts = nullptr) {
        if (!Completion_InitPool(&console)) return -100;
        const LONG result = Completion_Start(line.c_str(), static_cast<ULONG>(line.size()), flags, &console);
        if (texts) {
            texts->clear();
            for (CompletionCandidate* c = Completion_First(&console); c; c = Completion_Next(c))
                texts->push_back(c->text);
        }
        return result;
    }

    std::string typedLine() const {
        const ShellPageData* d = data();
        return std::string(reinterpret_cast<const char*>(d->lineBuffer) + d->lineEnd - d->typedLength,
                           d->typedLength);
    }

    TemporaryDirectory dir;
    Process* shell = nullptr;
    BPTR shellDir = 0;
    std::promise<void> endedPromise;
    std::shared_future<void> ended = endedPromise.get_future().share();
    std::vector<CommandDirEntry> pathEntries;
    std::vector<BPTR> pathLocks;
};
