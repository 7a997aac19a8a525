// The shell service with the real console handler: consoles opened by
// client processes on "skelda:PORT<hex>" get their pages in the main
// window's shell group and are served through them.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <libraries/mui.h>
#include <libraries/mui_terminal.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "App/ShellPageHooks.hpp"
#include "Components/WindowIds.hpp"
#include "ServiceBench.hpp"
#include "Shell/ShellPage.hpp"
#include "support/WaitUntil.hpp"

namespace {

using namespace std::chrono_literals;

// Holds a client until the step lets it go on.
struct Gate {
    // The highest step allowed so far. It is compared with "at least", so opening 3 also lets a
    // client through that still waits for 2.
    std::atomic<int> opened{0};
    // Polls with a pause of one tick, so that a waiting client leaves the processor to the others.
    void waitFor(int n) const {
        while (opened.load() < n) Delay(1);
    }
    void open(int n) { opened = n; }
};

// The handle is a BCPL pointer and must go through BADDR before use. Its fh_Args field carries the
// console.
ConsoleUnit* consoleOf(BPTR file) {
    return reinterpret_cast<ConsoleUnit*>(reinterpret_cast<FileHandle*>(BADDR(file))->fh_Args);
}

std::string written(Object* page) {
    return sim::Inspector().terminal(ServiceBench::terminalOf(page)).written();
}

// The shell group while its identifier is taken away.
Object* hiddenGroup = nullptr;

// Client and step take turns: the step opens gate n, the client does its part and then announces a
// stage. Results are stored before the stage is raised, so once the step has seen the stage it may
// read them. After each gate the step must pump, or a client waiting for the service would stay
// blocked.
TEST(ShellServiceConsole, AConsoleGetsItsPageOnTheFirstWriteAndIsServedThroughIt) {
    const sim::ProgramResult run = runBench([](ServiceBench& b) {
        auto gate = std::make_shared<Gate>();
        auto c = b.start("client", [name = b.openName(), gate](Client& c) {
            BPTR file = Open(name.c_str(), MODE_OLDFILE);
            if (!file) return;
            // Published before the first write, so that the step can check that opening alone
            // makes no page.
            c.console = consoleOf(file);
            gate->waitFor(1);
            c.result = Write(file, "hello\n", 6);
            c.stage = 1;
            gate->waitFor(2);
            // The first write's flush is held by the step, so the next three
            // arrive at the handler in one pass.
            DosPacket* writes[4] = {client::sendWrite(file, "zero")};
            c.stage = 2;
            gate->waitFor(3);
            writes[1] = client::sendWrite(file, "one");
            writes[2] = client::sendWrite(file, "two");
            writes[3] = client::sendWrite(file, "three");
            c.stage = 3;
            std::string answers;
            for (DosPacket* expected : writes) {
                DosPacket* got = client::reply();
                // Builds one word per answer from the text sent and the count returned: "zero"
                // with 4 gives "zero:4 ". An answer out of turn adds a marker, which makes the
                // final comparison fail.
                answers += std::string(got == expected ? "" : "out of order ") +
                           reinterpret_cast<const char*>(got->dp_Arg2) + ":" + std::to_string(got->dp_Res1) + " ";
            }
            for (DosPacket* packet : writes) client::free(packet);
            c.text = answers;
            c.stage = 4;
            gate->waitFor(5);
            char buffer[100] = {};
            c.result = Read(file, buffer, sizeof buffer);
            const LONG got = c.result;
            // A failed Read gives a negative count, which must not be turned into a huge unsigned
            // length.
            c.text = std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0);
            c.stage = 5;
            gate->waitFor(6);
            const auto before = std::chrono::steady_clock::now();
            // The time-out is in microseconds, so this is 100 ms. The check asks for 90 ms only,
            // which leaves room for clock rounding.
            c.result = WaitForChar(file, 100000);
            c.text = std::chrono::steady_clock::now() - before >= 90ms ? "timed" : "early";
            c.stage = 6;
            gate->waitFor(7);
            c.result = SetMode(file, 1);
            c.stage = 7;
            gate->waitFor(8);
            c.result = WaitForChar(file, 5000000);
            c.stage = 8;
            gate->waitFor(9);
            c.result = Write(file, "still\n", 6);
            Close(file);
        });
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->console.load() != nullptr; }));
        ConsoleUnit* console = c->console;
        BENCH_CHECK(b, b.pages().empty());
        BENCH_CHECK(b, b.service()->consoleCount == 0);

        gate->open(1);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 1; }));
        BENCH_CHECK(b, c->result == 6);
        const std::vector<Object*> pages = b.pages();
        ASSERT_BENCH(b, pages.size() == 1);
        Object* page = pages.front();
        BENCH_CHECK(b, console->page.load() == page);
        BENCH_CHECK(b, b.service()->consoleCount == 1);
        BENCH_CHECK(b, written(page) == "hello\n");

        // Writes: one flush for the three that queued behind the first. No
        // message is on its way now: the signal is clean.
        const ULONG mainMask = 1UL << b.port->mp_SigBit;
        // Clears a signal left over from earlier messages. Otherwise the wait below could end on
        // the old one, before the flush for "zero" had been sent.
        SetSignal(0, mainMask);
        gate->open(2);
        // waitUntil, unlike pumpUntil, does not drain. Pumping here would answer the first flush
        // and let the handler take the next writes one by one.
        ASSERT_BENCH(b, waitUntil([&] { return c->stage >= 2; }));
        // Not drained: the handler waits on the flush of the first.
        ASSERT_BENCH(b, waitUntil([&] { return (SetSignal(0, 0) & mainMask) != 0; }));
        gate->open(3);
        ASSERT_BENCH(b, waitUntil([&] { return c->stage >= 3; }));
        // Draining starts again only now, with all three further writes sent.
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 4; }));
        BENCH_CHECK(b, c->text == "zero:4 one:3 two:3 three:5 ");
        const std::vector<std::string>& log = sim::Inspector().terminal(ServiceBench::terminalOf(page)).writeLog();
        // The writes reach the terminal as four separate entries in the order sent, not joined
        // together. Only the last four are compared, since "hello\n" came before.
        BENCH_CHECK(b, log.size() >= 4 &&
                           std::vector<std::string>(log.end() - 4, log.end()) ==
                               (std::vector<std::string>{"zero", "one", "two", "three"}));

        // A read waits for a typed line.
        gate->open(5);
        ASSERT_BENCH(b, b.pumpUntil([&] { return !IsListEmpty(&console->pendingReads); }));
        // The stage has not moved, so the client is still inside Read while its request is held by
        // the page.
        BENCH_CHECK(b, c->stage == 4);
        BENCH_CHECK(b, sim::Driver().typeTerminal(ServiceBench::terminalOf(page), "ls\r").ok);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 5; }));
        // The return key typed as "\r" reaches the reader as "\n".
        BENCH_CHECK(b, c->text == "ls\n");

        // A wait with nothing typed ends by its time-out, once; its record
        // goes back to the free list.
        gate->open(6);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 6; }));
        BENCH_CHECK(b, c->result == DOSFALSE);
        BENCH_CHECK(b, c->text == "timed");
        BENCH_CHECK(b, IsListEmpty(&console->pendingWaits));
        BENCH_CHECK(b, b.freeTimerRequests() == 1);

        gate->open(7);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 7; }));
        BENCH_CHECK(b, c->result != DOSFALSE);
        BENCH_CHECK(b, console->rawMode.load() == 1);
        // Starts at 1, so that a query which stores nothing cannot pass for a terminal that has
        // left cooked mode.
        IPTR cooked = 1;
        GetAttr(MUIA_Terminal_Cooked, ServiceBench::terminalOf(page), &cooked);
        BENCH_CHECK(b, cooked == 0);

        // A wait answered by a key: the record comes back aborted, and is
        // only recycled.
        gate->open(8);
        ASSERT_BENCH(b, b.pumpUntil([&] { return !IsListEmpty(&console->pendingWaits); }));
        // The one record freed by the timed-out wait is in use again, which leaves the free list
        // empty.
        BENCH_CHECK(b, b.freeTimerRequests() == 0);
        BENCH_CHECK(b, sim::Driver().typeTerminal(ServiceBench::terminalOf(page), "x").ok);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 8; }));
        BENCH_CHECK(b, c->result == DOSTRUE);
        // The aborted record comes back as a message, possibly after the client has its answer, so
        // this needs further pumping. The count returns to 1 and not 2, because the same record
        // was reused.
        BENCH_CHECK(b, b.pumpUntil([&] { return b.freeTimerRequests() == 1; }));

        // The service refuses to end while the page exists, and goes on.
        BENCH_CHECK(b, ShellService_Destroy(b.port) == 0);
        // The last write, made after the refusal, shows that the service still works. Closing the
        // file then takes the page away.
        gate->open(9);
        ASSERT_BENCH(b, b.finish(*c));
        BENCH_CHECK(b, c->result == 6);
        BENCH_CHECK(b, b.pages().empty());
        BENCH_CHECK(b, b.service()->consoleCount == 0);
    });
    expectClean(run);
}

// Follows the count through overlapping lifetimes: 1 after A, 2 with the console A opens as B, 3
// with C, then 2, 1 and 0 as they close. A's first console closes before B, so B must live on
// without the one it was opened through.
TEST(ShellServiceConsole, ConsolesStayCountedUntilEachHasEnded) {
    const sim::ProgramResult run = runBench([](ServiceBench& b) {
        // A opens B through "CONSOLE:NEWPAGE"; C opens on its own.
        auto gateA = std::make_shared<Gate>();
        auto gateC = std::make_shared<Gate>();
        // Holds the result of B's write apart from the client record. It stays 0 if the second
        // open fails, and the check for 2 then reports it.
        auto second = std::make_shared<std::atomic<LONG>>(0);
        auto a = b.start("client a", [name = b.openName(), gateA, second](Client& c) {
            BPTR file = Open(name.c_str(), MODE_OLDFILE);
            if (!file) return;
            Write(file, "a\n", 2);
            c.stage = 1;
            gateA->waitFor(1);
            // Makes the first console's handler the process's console, which is where a "CONSOLE:"
            // name is sent. It is set back right after the open, so that the process does not keep
            // pointing at a handler whose console it is about to close.
            SetConsoleTask(reinterpret_cast<FileHandle*>(BADDR(file))->fh_Type);
            BPTR further = Open("CONSOLE:NEWPAGE", MODE_OLDFILE);
            SetConsoleTask(nullptr);
            if (further) *second = Write(further, "b\n", 2);
            c.stage = 2;
            gateA->waitFor(2);
            Close(file);
            c.stage = 3;
            gateA->waitFor(3);
            if (further) Close(further);
        });
        ASSERT_BENCH(b, b.pumpUntil([&] { return a->stage >= 1; }));
        BENCH_CHECK(b, b.service()->consoleCount == 1);
        gateA->open(1);
        ASSERT_BENCH(b, b.pumpUntil([&] { return a->stage >= 2; }));
        BENCH_CHECK(b, second->load() == 2);
        BENCH_CHECK(b, b.service()->consoleCount == 2);
        BENCH_CHECK(b, b.pages().size() == 2);

        auto c = b.start("client c", [name = b.openName(), gateC](Client& c) {
            BPTR file = Open(name.c_str(), MODE_OLDFILE);
            if (!file) return;
            Write(file, "c\n", 2);
            c.stage = 1;
            gateC->waitFor(1);
            Close(file);
        });
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 1; }));
        BENCH_CHECK(b, b.service()->consoleCount == 3);
        BENCH_CHECK(b, b.pages().size() == 3);

        gateA->open(2);
        ASSERT_BENCH(b, b.pumpUntil([&] { return a->stage >= 3; }));
        BENCH_CHECK(b, b.service()->consoleCount == 2);
        gateC->open(1);
        ASSERT_BENCH(b, b.finish(*c));
        BENCH_CHECK(b, b.service()->consoleCount == 1);
        BENCH_CHECK(b, b.pages().size() == 1);
        // One remaining console is enough for the service to refuse to end.
        BENCH_CHECK(b, ShellService_Destroy(b.port) == 0);
        gateA->open(3);
        ASSERT_BENCH(b, b.finish(*a));
        BENCH_CHECK(b, b.service()->consoleCount == 0);
    });
    expectClean(run);
}

// One way to keep a page from being made. before runs on the step's task ahead of the client's
// start, and after undoes the damage once the client has ended.
struct NoPageCase {
    const char* name;
    std::function<void(ServiceBench&)> before;
    std::function<void(ServiceBench&)> after;
};

// gtest finds this by its name and signature and prints the case's name instead of its raw bytes.
void PrintTo(const NoPageCase& c, std::ostream* os) { *os << c.name; }

class ShellServiceNoPage : public ::testing::TestWithParam<NoPageCase> {};

// Opening still succeeds, as the page is due only at the first write. That write must then fail
// with -1, and the client must still be able to close and end.
TEST_P(ShellServiceNoPage, TheConsoleIsReleasedAndTheSetStaysEmpty) {
    const NoPageCase& param = GetParam();
    const sim::ProgramResult run = runBench([&param](ServiceBench& b) {
        param.before(b);
        auto c = b.start("client", [name = b.openName()](Client& c) {
            BPTR file = Open(name.c_str(), MODE_OLDFILE);
            if (!file) return;
            c.console = consoleOf(file);
            c.result = Write(file, "x\n", 2);
            c.stage = 1;
            Close(file);
        });
        ASSERT_BENCH(b, b.finish(*c));
        BENCH_CHECK(b, c->stage == 1);
        BENCH_CHECK(b, c->result == -1);
        BENCH_CHECK(b, b.service()->consoleCount == 0);
        // In an empty exec list the head points at the header's tail node, which has no successor.
        BENCH_CHECK(b, b.service()->consoles.mlh_Head->mln_Succ == nullptr);
        // Must come before the pages are looked at: pages() finds the group by its identifier, and
        // while that is taken away it would give an empty list whatever the group held.
        param.after(b);
        BENCH_CHECK(b, b.pages().empty());
    });
    expectClean(run);
    // Only this case leaves a message on the error stream. The comparison relies on the name in
    // the table below, so the two must be changed together.
    if (std::string(param.name) == "TheShellGroupIsMissing") {
        EXPECT_NE(run.standardError.find("ShellService_HandleSignals\n"), std::string::npos) << run.standardError;
        EXPECT_NE(run.standardError.find("mui object is nullptr!"), std::string::npos) << run.standardError;
    }
}

const NoPageCase noPageCases[] = {
    {"TheTerminalGadgetCannotBeMade", [](ServiceBench&) { sim::Driver().failNext("new", MUIC_PowerTerm); },
     [](ServiceBench&) {}},
    {"TheShellGroupIsMissing",
     [](ServiceBench& b) {
         // The pointer is kept before the identifier is cleared, since shellGroup() could not find
         // the group afterwards to restore it.
         hiddenGroup = b.shellGroup();
         SetAttrs(hiddenGroup, MUIA_UserData, 0, TAG_DONE);
     },
     [](ServiceBench&) { SetAttrs(hiddenGroup, MUIA_UserData, WindowIds::CliGroup.id, TAG_DONE); }},
};

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Failures, ShellServiceNoPage, ::testing::ValuesIn(noPageCases),
                         [](const ::testing::TestParamInfo<NoPageCase>& info) { return info.param.name; });

TEST(ShellServiceConsole, AConsoleWhosePageWentIsAnsweredAtOnceAndEndsQuietly) {
    const sim::ProgramResult run = runBench([](ServiceBench& b) {
        auto gate = std::make_shared<Gate>();
        auto c = b.start("client", [name = b.openName(), gate](Client& c) {
            BPTR file = Open(name.c_str(), MODE_OLDFILE);
            if (!file) return;
            c.console = consoleOf(file);
            Write(file, "x\n", 2);
            char buffer[10];
            // This read is still held by the page when the page is disposed of, and it must come
            // back as 0, end of file.
            c.result = Read(file, buffer, sizeof buffer);
            c.stage = 1;
            gate->waitFor(1);
            const auto before = std::chrono::steady_clock::now();
            const LONG read = Read(file, buffer, sizeof buffer);
            const LONG wait = WaitForChar(file, 5000000);
            // The limit of 2 s lies well below the 5 s the wait was given, so a wait that ran to
            // its time-out would be reported as late.
            const bool quick = std::chrono::steady_clock::now() - before < 2s;
            const LONG write = Write(file, "y\n", 2);
            c.text = std::to_string(read) + " " + std::to_string(wait) + " " + std::to_string(write) +
                     (quick ? " at once" : " late");
            Close(file);
        });
        ASSERT_BENCH(b, b.pumpUntil([&] {
            // Loaded once and tested for null, because the step may look before the client has
            // opened its file.
            ConsoleUnit* console = c->console;
            return console && !IsListEmpty(&console->pendingReads);
        }));
        ConsoleUnit* console = c->console;
        Object* page = console->page.load();
        // As the window takes its pages along when the program ends.
        AppCore_RemoveShellPage(page);
        // The page was taken out of its group first, because a MUI object must not be disposed of
        // while it still has a parent.
        DisposeObject(page);
        // Checked before the next pump: the disposal itself must clear the console's pointer, so
        // that nothing served later reaches the dead page.
        BENCH_CHECK(b, console->page.load() == nullptr);
        ASSERT_BENCH(b, b.pumpUntil([&] { return c->stage >= 1; }));
        BENCH_CHECK(b, c->result == 0);
        gate->open(1);
        ASSERT_BENCH(b, b.finish(*c));
        // In order: the read gives end of file, the wait reports no input, and the write counts
        // both bytes of "y\n" as taken although no page shows them.
        BENCH_CHECK(b, c->text == "0 0 2 at once");
        BENCH_CHECK(b, b.service()->consoleCount == 0);
    });
    expectClean(run);
}

}  // namespace
