#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

TEST(DosList, FindsDevicesAssignsAndVolumes) {
    TemporaryDirectory dir;
    standin::addAssign("Work", dir.path());
    DosList* list = LockDosList(LDF_ALL | LDF_READ);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(FindDosEntry(list, "NIL", LDF_DEVICES), nullptr);
    EXPECT_EQ(FindDosEntry(list, "NIL", LDF_ASSIGNS), nullptr) << "only the kinds asked for";
    EXPECT_NE(FindDosEntry(list, "work", LDF_ASSIGNS), nullptr);
    EXPECT_NE(FindDosEntry(list, "PROGDIR", LDF_ASSIGNS), nullptr);
    std::string volume = dir.platformPath().substr(0, dir.platformPath().find(':'));
    EXPECT_NE(FindDosEntry(list, volume.c_str(), LDF_VOLUMES), nullptr);
    EXPECT_EQ(FindDosEntry(list, "skelda", LDF_DEVICES), nullptr);
    UnLockDosList(LDF_ALL | LDF_READ);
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
    SetSignal(0, SIGBREAKF_CTRL_F);
    BPTR lock = Lock(dir.platformPath().c_str(), SHARED_LOCK);
    Process* child = CreateNewProcTags(NP_Entry, &childEntry, NP_Name, "quillmere child", NP_CurrentDir, lock,
                                       NP_Cli, TRUE, TAG_DONE);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_F), SIGBREAKF_CTRL_F);
    EXPECT_EQ(seenDir, dir.platformPath());
    EXPECT_TRUE(hadCli);
    for (int i = 0; i < 200 && standin::liveLocks() != locks; ++i) Delay(1);
    EXPECT_EQ(standin::liveLocks(), locks) << "the process unlocked its current directory";
}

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
