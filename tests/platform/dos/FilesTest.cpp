/*
 * Exercises the DOS file calls against real files, pipes, NIL: and host devices, checking returned
 * values, IoErr codes and the bytes that end up on disk. The fixture maps the assign Work: to a
 * temporary directory, so a test can write through one side and check through the other. It also
 * compares the number of live file handles before and after, which makes every test on it
 * responsible for closing what it opened, also where closing is not the subject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include <dos/readtoend.h>
#include <proto/dos.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include "support/TemporaryDirectory.hpp"

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override { standin::addAssign("Work", dir.path()); }
    // Runs after the test body and before dir is destroyed. A test that leaves early through a
    // failed ASSERT may skip its Close and then report a leaked handle as well.
    void TearDown() override {
        standin::removeAssign("Work");
        EXPECT_EQ(standin::liveFileHandles(), handlesBefore) << "a handle was left open";
    }
    TemporaryDirectory dir;
    // Taken when the fixture is constructed, before SetUp and the body; GoogleTest constructs a
    // new fixture for each test, so the count is per test.
    size_t handlesBefore = standin::liveFileHandles();
};

TEST_F(Files, WriteSeekAndReadBack) {
    BPTR file = Open("Work:a.txt", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(FPuts(file, "first\n"), 0);
    EXPECT_EQ(Write(file, "second", 6), 6);
    // The two writes left the position at 6 + 6 = 12.
    EXPECT_EQ(Seek(file, 0, OFFSET_BEGINNING), 12) << "Seek returns the old position";
    char buffer[64];
    ASSERT_NE(FGets(file, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "first\n");
    // Read, FGetC and FGets must share one position: after the first line they take "sec", "o" and
    // "nd" in turn, whatever FGets read ahead.
    EXPECT_EQ(Read(file, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "sec");
    EXPECT_EQ(FGetC(file), 'o');
    ASSERT_NE(FGets(file, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "nd") << "a last line without a line feed";
    EXPECT_EQ(FGets(file, buffer, sizeof buffer), nullptr);
    // The old position is 12, the end of the file; the new one is 10, so "ND" replaces the last
    // two bytes instead of extending the file.
    EXPECT_EQ(Seek(file, -2, OFFSET_END), 12);
    EXPECT_EQ(Write(file, "ND", 2), 2);
    EXPECT_EQ(Close(file), DOSTRUE);
    EXPECT_EQ(dir.read("a.txt"), "first\nsecoND");
}

// ReadToEnd takes what is left from the position on, also what FGets read
// ahead; from NIL: nothing, from a writer's end of a pipe an error.
TEST_F(Files, ReadToEndTakesTheRestOfTheFile) {
    // The length is given because of the NUL inside: 6 bytes of first line and 11 after it.
    // ReadToEnd must append those 11 to the 5 of "kept ", giving 16, and not stop at the NUL.
    dir.write("rest.txt", std::string("first\nsec\0nd\nlast", 17));
    BPTR file = Open("Work:rest.txt", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    char buffer[64];
    ASSERT_NE(FGets(file, buffer, sizeof buffer), nullptr);
    std::string text = "kept ";
    EXPECT_EQ(ReadToEnd(file, text), DOSTRUE);
    EXPECT_EQ(text, std::string("kept sec\0nd\nlast", 16));
    EXPECT_EQ(ReadToEnd(file, text), DOSTRUE) << "at the end";
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(Close(file), DOSTRUE);

    BPTR nil = Open("NIL:", MODE_OLDFILE);
    std::string none;
    EXPECT_EQ(ReadToEnd(nil, none), DOSTRUE);
    EXPECT_EQ(none, "");
    EXPECT_EQ(Close(nil), DOSTRUE);

    BPTR writer = Open("PIPE:read-to-end", MODE_NEWFILE);
    EXPECT_EQ(ReadToEnd(writer, none), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_READ_PROTECTED);
    EXPECT_EQ(Close(writer), DOSTRUE);
}

// ReadArrived appends what there is as it comes: a pipe written in many
// pieces by another task gives back every byte in order, its text grown
// past its first room, then 0 once the writer closed; a file gives what
// FGets read ahead first; a writer's end refuses.
TEST_F(Files, ReadArrivedAppendsWhatComesUntilTheEnd) {
    std::string whole;
    // Every seventh number is followed by 5000 x's, so short and long lines mix, and the numbers
    // make lost or reordered pieces show up in the comparison.
    for (int i = 0; whole.size() < 700000; ++i) {
        whole += std::to_string(i) + (i % 7 == 0 ? std::string(5000, 'x') : std::string()) + "\n";
    }
    BPTR writer = Open("PIPE:read-arrived", MODE_NEWFILE);
    ASSERT_NE(writer, 0u);
    BPTR reader = Open("PIPE:read-arrived", MODE_OLDFILE);
    ASSERT_NE(reader, 0u);
    // Until the join below only EXPECT is used: an ASSERT that failed would return with the thread
    // still joinable, and its destructor would end the whole program.
    std::thread writing([&] {
        for (std::size_t at = 0; at < whole.size(); at += 4093) {
            const std::size_t piece = std::min<std::size_t>(4093, whole.size() - at);
            Write(writer, whole.data() + at, static_cast<LONG>(piece));
            if (at % (64 * 4093) == 0) {
                std::this_thread::yield();
            }
        }
        // Closing the writer is what lets the reading loop below finish with 0.
        Close(writer);
    });
    std::string text = "kept ";
    // Little room at first, so that appending some 700000 bytes has to grow the string many times
    // over.
    text.reserve(4096);
    std::size_t reads = 0;
    LONG count = 0;
    while ((count = ReadArrived(reader, text)) > 0) {
        ++reads;
    }
    writing.join();
    // The loop also ends on -1; this tells the end of the pipe from an error.
    EXPECT_EQ(count, 0);
    EXPECT_GE(reads, 1u);
    EXPECT_EQ(text.size(), 5 + whole.size());
    // Compared inside EXPECT_TRUE so that a failure does not print both long texts.
    EXPECT_TRUE(text == "kept " + whole) << "the bytes differ";
    EXPECT_EQ(ReadArrived(reader, text), 0) << "at the end";
    EXPECT_EQ(Close(reader), DOSTRUE);

    dir.write("arrived.txt", "first\nsecond\n");
    BPTR file = Open("Work:arrived.txt", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    char buffer[64];
    ASSERT_NE(FGets(file, buffer, sizeof buffer), nullptr);
    std::string rest;
    // One call may bring only part of the rest, so it is repeated until nothing more comes.
    while (ReadArrived(file, rest) > 0) {
    }
    EXPECT_EQ(rest, "second\n");
    EXPECT_EQ(Close(file), DOSTRUE);

    BPTR writerEnd = Open("PIPE:read-arrived-writer", MODE_NEWFILE);
    EXPECT_EQ(ReadArrived(writerEnd, rest), -1);
    EXPECT_EQ(IoErr(), ERROR_READ_PROTECTED);
    EXPECT_EQ(Close(writerEnd), DOSTRUE);
}

TEST_F(Files, FGetsSplitsLongLinesAtTheBuffer) {
    std::string line(3000, 'x');
    dir.write("long.txt", line + "\nend");
    BPTR file = Open("Work:long.txt", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    char buffer[1024];
    std::string text;
    int calls = 0;
    while (FGets(file, buffer, sizeof buffer)) {
        EXPECT_LE(std::string(buffer).size(), 1023u);
        text += buffer;
        ++calls;
    }
    EXPECT_EQ(text, line + "\nend");
    // 1023 bytes fit beside the terminating NUL: two full pieces make 2046 x's, the third call
    // takes the other 954 and the line feed, and the fourth takes "end".
    EXPECT_EQ(calls, 4);
    Close(file);
}

TEST_F(Files, OpenFailuresSetIoErr) {
    struct Case {
        const char* name;
        LONG mode;
        LONG error;
    } cases[] = {
        {"Work:missing.txt", MODE_OLDFILE, ERROR_OBJECT_NOT_FOUND},
        {"Work:no/dir/file", MODE_NEWFILE, ERROR_DIR_NOT_FOUND},
        {"Work:", MODE_OLDFILE, ERROR_OBJECT_WRONG_TYPE},
        {"Nowhere999:x", MODE_NEWFILE, ERROR_DEVICE_NOT_MOUNTED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.name, c.mode), 0u) << c.name;
        EXPECT_EQ(IoErr(), c.error) << c.name;
    }
    // MODE_NEWFILE creates the file but not the drawers leading to it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/no"));
}

// Names are exact: a new file of another case is a file of its own.
TEST_F(Files, NewFileOfAnotherCaseIsAFileOfItsOwn) {
    dir.write("Name.txt", "old contents");
    BPTR file = Open("Work:NAME.TXT", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    FPuts(file, "new");
    Close(file);
    EXPECT_EQ(dir.read("Name.txt"), "old contents");
    EXPECT_EQ(dir.read("NAME.TXT"), "new");
}

TEST_F(Files, NilSwallowsWritesAndReadsEmpty) {
    BPTR out = Open("NIL:", MODE_NEWFILE);
    // Lower case on purpose: the device name is matched without regard to case, unlike the file
    // names in the test above.
    BPTR in = Open("nil:", MODE_OLDFILE);
    ASSERT_NE(out, 0u);
    ASSERT_NE(in, 0u);
    EXPECT_EQ(Write(out, "abc", 3), 3);
    EXPECT_EQ(FPuts(out, "line\n"), 0);
    char buffer[8];
    EXPECT_EQ(Read(in, buffer, sizeof buffer), 0);
    EXPECT_EQ(FGets(in, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(Close(out), DOSTRUE);
    EXPECT_EQ(Close(in), DOSTRUE);
}

TEST_F(Files, WriteToAFullDiskIsReportedByTheWrite) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    BPTR file = Open("dev:full", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    // The failure has to come from FPuts itself; data held back in a buffer until Close would make
    // this call look successful.
    EXPECT_EQ(FPuts(file, "data"), -1);
    EXPECT_EQ(IoErr(), ERROR_DISK_FULL);
    EXPECT_EQ(Write(file, "x", 1), -1);
    Close(file);
}

TEST_F(Files, AReadOnlyPlaceRefusesNewFiles) {
    // /proc refuses new files even to root, unlike a drawer without write permission.
    EXPECT_EQ(Open("proc:quillmere-test", MODE_NEWFILE), 0u);
    // Just some error is required, not a particular code.
    EXPECT_NE(IoErr(), 0);
    BPTR version = Open("proc:version", MODE_OLDFILE);
    ASSERT_NE(version, 0u) << "read-only files can still be read";
    // The file was opened successfully, so here it is the write that must be refused.
    EXPECT_EQ(Write(version, "x", 1), -1);
    Close(version);
}

TEST_F(Files, InjectedOpenFailure) {
    // The injected failure is used up by one Open: the same call right after it succeeds.
    standin::failNext(standin::Failure::Open);
    EXPECT_EQ(Open("NIL:", MODE_NEWFILE), 0u);
    BPTR file = Open("NIL:", MODE_NEWFILE);
    EXPECT_NE(file, 0u);
    Close(file);
}

// Needs no fixture, as nothing is opened here; the streams are already there and are left open.
TEST(ProcessStreams, DefaultToTheHost) {
    EXPECT_NE(Output(), 0u);
    EXPECT_NE(Input(), 0u);
    EXPECT_NE(ErrorOutput(), 0u);
}

}  // namespace
