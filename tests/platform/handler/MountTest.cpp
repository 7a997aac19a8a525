/*
 * Writes mount files, gives them to the shell's mount command and checks the outcome in three
 * places: the DOS device list, the test handler's counters, and the command's return code, error
 * text and IoErr. A refused mount must leave the first two as they were. An accepted one must give
 * a device node with the values from the file, and opening a name on the device then starts the
 * handler. Dismounting goes through the assign command, and the tests poll for the library's
 * unload after it instead of expecting it at once.
 */
#include <gtest/gtest.h>

#include "HandlerFixture.h"

#include <unistd.h>
#include <cstdio>

#include <dos/shellcmd.h>

namespace {

class Mount : public HandlerFixture {};

// Walks the list under a read lock, so that no node can come or go between two steps. What
// LockDosList returns is not a node but the place where NextDosEntry starts, and the unlock has to
// name the same flags as the lock.
size_t deviceCount() {
    size_t count = 0;
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    for (DosList* dl = NextDosEntry(list, LDF_DEVICES); dl; dl = NextDosEntry(dl, LDF_DEVICES)) ++count;
    UnLockDosList(LDF_DEVICES | LDF_READ);
    return count;
}

struct BadFile {
    const char* what;
    const char* name;      // the mount file's name: the device's
    std::string text;      // empty: no file at all
    const char* expected;  // in the error line
    LONG ioErr;
};

TEST_F(Mount, ABadMountFileIsRefusedWholeAndChangesNothing) {
    const std::string library = handlerLine();
    const std::vector<BadFile> cases{
        {"missing file", "TESTDEV", "", "not found", ERROR_OBJECT_NOT_FOUND},
        {"unknown key", "TESTDEV", library + "StakSize = 4096\n", "unknown key \"StakSize\"", ERROR_BAD_TEMPLATE},
        {"no Handler", "TESTDEV", "StackSize = 4096\n", "no \"Handler\"", ERROR_REQUIRED_ARG_MISSING},
        {"line without =", "TESTDEV", library + "Priority 5\n", "line 2:", ERROR_BAD_TEMPLATE},
        {"priority out of range", "TESTDEV", library + "Priority = 128\n", "bad number", ERROR_BAD_NUMBER},
        {"key twice", "TESTDEV", library + "handler = x.so\n", "given twice", ERROR_BAD_TEMPLATE},
        {"library missing", "TESTDEV", "Handler = nothere.so\n", "handler nothere.so not found", ERROR_OBJECT_NOT_FOUND},
        {"entry missing", "TESTDEV", library + "Entry = Nothing_Main\n", "no entry Nothing_Main",
         ERROR_INVALID_RESIDENT_LIBRARY},
        {"device exists", "NIL", library, "already mounted", ERROR_OBJECT_EXISTS},
    };
    // Taken once before the loop, so a node left behind by one row also fails the rows after it.
    const size_t devices = deviceCount();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.platformPath() + "/" + c.name;
        if (!c.text.empty()) dir.write(c.name, c.text);
        std::string error;
        EXPECT_EQ(run("mount " + file, &error), 20);
        // IoErr holds the result of the last DOS call, so it is read before anything else can
        // replace it.
        EXPECT_EQ(IoErr(), c.ioErr);
        EXPECT_NE(error.find("mount: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(device(), nullptr);
        // Catches what the lookup above cannot, such as a second NIL node.
        EXPECT_EQ(deviceCount(), devices);
        EXPECT_EQ(handler.loads, handler.unloads) << "a library loaded for a failed mount is closed";
        // For the row without a file this call fails, and its result does not matter.
        std::remove(dir.file(c.name).c_str());
    }
    // None of the refused mounts got as far as starting a handler process.
    EXPECT_EQ(handler.started, 0);
}

TEST_F(Mount, ASecondMountOfTheSameDeviceFails) {
    mount();
    std::string error;
    EXPECT_EQ(run("mount " + mountFile("testdev", handlerLine()), &error), 20) << "names compare without case";
    EXPECT_NE(error.find("already mounted"), std::string::npos);
    // Still 1: the refused mount did not load the library a second time.
    EXPECT_EQ(handler.loads, 1);
    EXPECT_EQ(run("assign TESTDEV: dismount"), 0);
    EXPECT_TRUE(waitUntil([&] { return handler.unloads == 1; }));
}

// The first numbers are compared with the device node; startup, priority and entry are compared
// again with what the started handler was given.
struct GoodFile {
    const char* what;
    std::string text;
    LONG stackSize, priority;
    SIPTR startup;
    const char* entry;
};

TEST_F(Mount, GoodFormsAndDefaults) {
    // The handler named relative to the mount file's drawer.
    dir.makeDirectory("drawer");
    // The link gives the test library a name that exists in the drawer alone, so "Handler =
    // local.so" can be found only by looking beside the mount file.
    ASSERT_EQ(symlink(QUILLMERE_TEST_HANDLER, dir.file("drawer/local.so").c_str()), 0);
    const std::vector<GoodFile> cases{
        {"defaults", handlerLine(), 65536, 0, 0, "Handler_Main"},
        {"comments, blanks, keys in any case",
         "# a console\n\n  hAnDlEr=" + platformPathOf(QUILLMERE_TEST_HANDLER) + "   # the library\nSTACKSIZE = 0x20000\n",
         0x20000, 0, 0, "Handler_Main"},
        {"every key", handlerLine() + "Entry = Other_Main\nStackSize = 4096\nPriority = -5\nStartup = 77\n", 4096, -5, 77,
         "Other_Main"},
        {"relative handler", "Handler = local.so\nPriority = 127\n", 65536, 127, 0, "Handler_Main"},
    };
    for (const GoodFile& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("drawer/TESTDEV", c.text);
        std::string error;
        ASSERT_EQ(run("mount " + dir.platformPath() + "/drawer/TESTDEV", &error), 0) << error;
        EXPECT_EQ(IoErr(), 0);
        DosList* node = device("testdev");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->dol_Type, DLT_DEVICE);
        // Mounting loads the library, hence the segment list checked below, but starts no process;
        // that waits for the first Open.
        EXPECT_EQ(node->dol_Task, nullptr);
        EXPECT_EQ(node->dol_StackSize, c.stackSize);
        EXPECT_EQ(node->dol_Priority, c.priority);
        EXPECT_EQ(static_cast<SIPTR>(node->dol_Startup), c.startup);
        EXPECT_NE(node->dol_SegList, 0u);

        // The counter runs on through all rows, so the start is checked as a difference of one.
        const int before = handler.started;
        BPTR file = Open("TESTDEV:x", MODE_OLDFILE);
        ASSERT_NE(file, 0u);
        {
            // The handler runs beside the test and fills this record, so it is read under the
            // lock. The block ends before Close, which needs the handler to answer.
            std::lock_guard lock(handler.mutex);
            const TestStartup& seen = handler.startups.back();
            EXPECT_EQ(seen.entry, c.entry);
            EXPECT_EQ(seen.startup, c.startup);
            EXPECT_EQ(seen.priority, c.priority);
        }
        EXPECT_EQ(handler.started, before + 1);
        Close(file);
        ASSERT_EQ(run("assign TESTDEV: dismount"), 0);
        // The next row mounts the same device name again, so the library of this row has to be
        // gone first.
        EXPECT_TRUE(waitUntil([&] { return handler.unloads == handler.loads; }));
    }
}

TEST_F(Mount, AMountedDeviceWinsOverAHostVolume) {
    ASSERT_EQ(run("mount " + mountFile("tmp", handlerLine())), 0);
    BPTR file = Open("TMP:anything", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(handler.started, 1);
    // The packet reached the handler, with the device part still in the name, and not the host's
    // directory.
    EXPECT_EQ(packets(ACTION_FINDOUTPUT).at(0).name, "TMP:anything");
    Close(file);
    ASSERT_EQ(run("assign tmp: dismount"), 0);
    EXPECT_TRUE(waitUntil([] { return FindTask("tmp") == nullptr; }));
}

TEST_F(Mount, MountAndAssignFromTheProgramsSide) {
    const std::string file = mountFile("TESTDEV", handlerLine());
    EXPECT_EQ(system(("mount " + file).c_str()), 0);
    EXPECT_NE(device(), nullptr);
    EXPECT_EQ(SystemTagList("assign TESTDEV: dismount", nullptr), 0);
    EXPECT_EQ(device(), nullptr);
    EXPECT_EQ(SystemTagList("assign TESTDEV: dismount", nullptr), 20) << "no such device any more";
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    // NIL is in the device list, as the refused mount above shows, but it did not come from a
    // mount file.
    EXPECT_EQ(system("assign NIL: dismount"), 20) << "only mounted devices can be dismounted";
    EXPECT_TRUE(waitUntil([&] { return handler.unloads == 1; }));
}

}  // namespace
