#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include "support/TemporaryDirectory.hpp"

namespace {

TEST(DosList, ListsVolumesThenDevicesThenAssigns) {
    TemporaryDirectory dir;
    standin::addAssign("Work", dir.path());
    DosList* entry = MakeDosEntry("TESTDEV", DLT_DEVICE);
    ASSERT_TRUE(AddDosEntry(entry));
    const ULONG all = LDF_DEVICES | LDF_VOLUMES | LDF_ASSIGNS;
    DosList* list = LockDosList(all | LDF_READ);
    ASSERT_NE(list, nullptr);
    std::vector<LONG> types;
    std::vector<std::string> names;
    for (DosList* dl = NextDosEntry(list, all); dl; dl = NextDosEntry(dl, all)) {
        types.push_back(dl->dol_Type);
        // The name is a length-prefixed string: byte 0 holds the length and the text starts at
        // byte 1, so the length is passed on instead of relying on an ending null.
        auto* b = reinterpret_cast<const unsigned char*>(dl->dol_Name);
        names.emplace_back(reinterpret_cast<const char*>(b + 1), b[0]);
    }
    // Maps each type to its place in the expected order, because the test needs volumes, devices
    // and assigns grouped that way whatever the numeric values of the DLT constants.
    const auto rank = [](LONG type) { return type == DLT_VOLUME ? 0 : type == DLT_DEVICE ? 1 : 2; };
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [&](LONG a, LONG b) { return rank(a) < rank(b); }));
    const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("TESTDEV"));
    EXPECT_TRUE(has("Work"));
    std::string volume = dir.platformPath().substr(0, dir.platformPath().find(':'));
    EXPECT_TRUE(has(volume.c_str()));
    for (const char* hidden : {"NIL", "PROGDIR", "T"}) EXPECT_FALSE(has(hidden)) << hidden;
    // The assign was added as "Work", so finding "work" also shows that the lookup ignores case.
    EXPECT_NE(FindDosEntry(list, "work", LDF_ASSIGNS), nullptr);
    EXPECT_EQ(FindDosEntry(list, "work", LDF_DEVICES), nullptr) << "only the kinds asked for";
    UnLockDosList(all | LDF_READ);
    BPTR nil = Open("NIL:", MODE_NEWFILE);
    EXPECT_NE(nil, 0u);
    Close(nil);  // name resolution does not need the list
    // The entry leaves the list before it is freed; otherwise the list would still point at
    // released memory.
    EXPECT_TRUE(RemDosEntry(entry));
    FreeDosEntry(entry);
    standin::removeAssign("Work");
}

TEST(DosList, AddedDeviceEntriesAreFoundUntilRemoved) {
    DosList* entry = MakeDosEntry("TESTDEV", DLT_DEVICE);
    ASSERT_TRUE(AddDosEntry(entry));
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    EXPECT_EQ(FindDosEntry(list, "testdev", LDF_DEVICES), entry);
    UnLockDosList(LDF_DEVICES | LDF_READ);
    EXPECT_EQ(Open("TESTDEV:x", MODE_OLDFILE), 0u) << "no handler behind it";
    EXPECT_TRUE(RemDosEntry(entry));
    FreeDosEntry(entry);
}

// After a successful AssignLock the lock belongs to the assign, so the test does not unlock it.
// Passing 0 for the lock removes the assign, and the count of live locks drops by one.
TEST(DosList, AssignLockTakesOverTheLock) {
    TemporaryDirectory dir;
    dir.write("f", "x");
    BPTR lock = Lock(dir.platformPath().c_str(), SHARED_LOCK);
    ASSERT_TRUE(AssignLock("Mine", lock));
    EXPECT_EQ(HostPath("MINE:f"), dir.path() + "/f");
    size_t before = standin::liveLocks();
    ASSERT_TRUE(AssignLock("Mine", 0));
    EXPECT_EQ(standin::liveLocks(), before - 1) << "removing the assign unlocks its lock";
}

TEST(Processes, TheProgramHasACliAndTheWorkbenchRecordExists) {
    auto* self = reinterpret_cast<Process*>(FindTask(nullptr));
    ASSERT_EQ(self->pr_Task.tc_Node.ln_Type, NT_PROCESS);
    EXPECT_NE(Cli(), nullptr);
    auto* wb = reinterpret_cast<Process*>(FindTask("Workbench"));
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb, standin::workbenchProcess());
    EXPECT_EQ(wb->pr_Task.tc_Node.ln_Type, NT_PROCESS);
    EXPECT_NE(wb->pr_CLI, 0u);
    EXPECT_NE(wb->pr_CLI, self->pr_CLI);
}

std::atomic<Process*> parent{nullptr};
std::string seenDir;
bool hadCli = false;
// Runs in the child process. The signal comes last because the parent reads seenDir and hadCli,
// which are plain globals, as soon as it wakes.
void childEntry() {
    auto* me = reinterpret_cast<Process*>(FindTask(nullptr));
    char name[256];
    GetCurrentDirName(name, sizeof name);
    seenDir = name;
    hadCli = Cli() != nullptr;
    FPuts(Output(), "to nil");
    Signal(&parent.load()->pr_Task, SIGBREAKF_CTRL_F);
    (void)me;
}

TEST(Processes, CreateNewProcRunsInItsDirectoryAndReleasesItsLock) {
    TemporaryDirectory dir;
    parent = reinterpret_cast<Process*>(FindTask(nullptr));
    size_t locks = standin::liveLocks();
    // Clears a break signal left from earlier, which would end the Wait below before the child has
    // run.
    SetSignal(0, SIGBREAKF_CTRL_F);
    // The lock passes to the child through NP_CurrentDir, so the parent does not unlock it once
    // the child exists.
    BPTR lock = Lock(dir.platformPath().c_str(), SHARED_LOCK);
    Process* child = CreateNewProcTags(NP_Entry, &childEntry, NP_Name, "quillmere child", NP_CurrentDir, lock,
                                       NP_Cli, TRUE, TAG_DONE);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_F), SIGBREAKF_CTRL_F);
    EXPECT_EQ(seenDir, dir.platformPath());
    EXPECT_TRUE(hadCli);
    // The child signals from inside its entry function, before the process has ended and released
    // its directory. The parent therefore polls for up to 200 ticks, about four seconds, until the
    // lock count is back to its starting value.
    for (int i = 0; i < 200 && standin::liveLocks() != locks; ++i) Delay(1);
    EXPECT_EQ(standin::liveLocks(), locks) << "the process unlocked its current directory";
}

void handlerEntry();

std::array<IPTR, 8> seenWords{};
APTR seenWindowPtr = nullptr;
// Records the eight argument words and the window pointer of its own process, then wakes the
// parent.
void wordsEntry(IPTR a, IPTR b, IPTR c, IPTR d, IPTR e, IPTR f, IPTR g, IPTR h) {
    seenWords = {a, b, c, d, e, f, g, h};
    seenWindowPtr = reinterpret_cast<Process*>(FindTask(nullptr))->pr_WindowPtr;
    Signal(&parent.load()->pr_Task, SIGBREAKF_CTRL_F);
}

TEST(Processes, CreateNewProcHandsTheEntryItsArgumentWords) {
    parent = reinterpret_cast<Process*>(FindTask(nullptr));
    SetSignal(0, SIGBREAKF_CTRL_F);
    Process* child = CreateNewProcTags(NP_Name, "words", NP_PowerPCCode, TRUE, NP_Entry, &wordsEntry,
                                       NP_WindowPtr, -1, NP_EntryArg1, 11, NP_EntryArg2, 22, NP_EntryArg7, 77,
                                       NP_StackSize, 32768, TAG_DONE);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_F), SIGBREAKF_CTRL_F);
    // Words without a tag arrive as zero: arguments 1, 2 and 7 fill indexes 0, 1 and 6, and the
    // other five stay 0.
    EXPECT_EQ(seenWords, (std::array<IPTR, 8>{11, 22, 0, 0, 0, 0, 77, 0}));
    EXPECT_EQ(seenWindowPtr, reinterpret_cast<APTR>(-1));
}

TEST(Processes, CreateNewProcCanBeMadeToFail) {
    // Makes the next process creation fail, so handlerEntry never starts and no process is left
    // waiting for a packet.
    standin::failNext(standin::Failure::Process);
    EXPECT_EQ(CreateNewProcTags(NP_Entry, &handlerEntry, NP_Name, "never", TAG_DONE), nullptr);
    EXPECT_EQ(IoErr(), ERROR_NO_FREE_STORE);
    EXPECT_EQ(FindTask("never"), nullptr);
}

// Answers one packet and ends. The first result is the sum of two arguments and the second is a
// fixed 7, which the sender finds in IoErr: with 40 and 2, DoPkt returns 42.
void handlerEntry() {
    DosPacket* packet = WaitPkt();
    ReplyPkt(packet, packet->dp_Arg1 + packet->dp_Arg2, 7);
}

TEST(Packets, DoPktWaitsForItsReply) {
    Process* handler = CreateNewProcTags(NP_Entry, &handlerEntry, NP_Name, "test handler", TAG_DONE);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(DoPkt(&handler->pr_MsgPort, ACTION_READ, 40, 2, 0, 0, 0), 42);
    EXPECT_EQ(IoErr(), 7);
}

}  // namespace
