#include <gtest/gtest.h>

#include <cstring>

#include <proto/exec.h>
#include <standin/exec.h>

namespace {

TEST(Memory, AllocMemClearsWhenAskedAndIsTrackedUntilFreed) {
    size_t before = standin::liveAllocations();
    auto* block = static_cast<unsigned char*>(AllocMem(1000, MEMF_PUBLIC | MEMF_CLEAR));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(block[i], 0) << i;
    APTR vec = AllocVec(10, MEMF_ANY);
    EXPECT_EQ(standin::liveAllocations(), before + 2);
    // FreeMem has to be told the size again, while FreeVec below takes only the pointer.
    FreeMem(block, 1000);
    FreeVec(vec);
    EXPECT_EQ(standin::liveAllocations(), before);
    EXPECT_EQ(AllocMem(0, MEMF_ANY), nullptr);
}

TEST(Memory, DeletingAPoolFreesEveryBlockInIt) {
    APTR pool = CreatePool(MEMF_PUBLIC | MEMF_CLEAR, 4096, 1024);
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < 50; ++i) {
        auto* p = static_cast<char*>(AllocPooled(pool, 100 + i));
        ASSERT_NE(p, nullptr);
        // The smallest block has 100 bytes, so index 99 lies inside every block of the loop.
        EXPECT_EQ(p[99], 0);
    }
    APTR freed = AllocPooled(pool, 10);
    FreePooled(pool, freed, 10);
    APTR vec = AllocVecPooled(pool, 33);
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(standin::livePools(), 1u);
    // 50 blocks from the loop plus the AllocVecPooled one; the block given back by FreePooled no
    // longer counts.
    EXPECT_EQ(standin::livePoolBlocks(), 51u);
    DeletePool(pool);
    EXPECT_EQ(standin::livePools(), 0u);
    EXPECT_EQ(standin::livePoolBlocks(), 0u);
}

// A block of a huge page or more has a puddle of its own rounded to whole
// huge pages: it is writable from end to end, cleared where asked, and
// freed by its own size like any other block.
TEST(Memory, BlocksOfAHugePageOrMoreAreWholeAndFreedBySize) {
    APTR pool = CreatePool(MEMF_CLEAR, 16384, 16384);
    ASSERT_NE(pool, nullptr);
    // Exactly 2 MiB, just above it, and 5 MiB plus 3 bytes, whose end is not aligned.
    const ULONG sizes[] = {2u << 20, (2u << 20) + 8, (5u << 20) + 3};
    for (const ULONG size : sizes) {
        auto* block = static_cast<unsigned char*>(AllocPooled(pool, size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(block[0], 0) << size;
        EXPECT_EQ(block[size - 1], 0) << size;
        std::memset(block, 0x5a, size);
        EXPECT_EQ(standin::livePoolBlocks(), 1u);
        FreePooled(pool, block, size);
        EXPECT_EQ(standin::livePoolBlocks(), 0u) << size;
    }
    DeletePool(pool);
}

TEST(Memory, CreatePoolRefusesAThresholdAboveThePuddle) { EXPECT_EQ(CreatePool(MEMF_ANY, 100, 200), nullptr); }

// Each kind of injected failure surfaces as the call's own failure result.
TEST(FailureInjection, EachKindMakesItsCallsFail) {
    MsgPort* port = CreateMsgPort();
    ASSERT_NE(port, nullptr);

    standin::failNext(standin::Failure::Allocation);
    EXPECT_EQ(AllocMem(16, MEMF_ANY), nullptr);
    APTR ok = AllocMem(16, MEMF_ANY);
    EXPECT_NE(ok, nullptr) << "only one call fails";
    FreeMem(ok, 16);

    standin::failNext(standin::Failure::Pool);
    EXPECT_EQ(CreatePool(MEMF_ANY, 1024, 1024), nullptr);

    // One count of 2 serves both ways of making a port: CreateMsgPort uses up the first failure,
    // CreatePort the second.
    standin::failNext(standin::Failure::Port, 2);
    EXPECT_EQ(CreateMsgPort(), nullptr);
    EXPECT_EQ(CreatePort(nullptr, 0), nullptr);

    standin::failNext(standin::Failure::IORequest, 2);
    EXPECT_EQ(CreateIORequest(port, sizeof(IOStdReq)), nullptr);
    EXPECT_EQ(CreateExtIO(port, sizeof(IOStdReq)), nullptr);
    // The armed count of 2 is used up, so this third call succeeds.
    IORequest* io = CreateExtIO(port, sizeof(IOStdReq));
    EXPECT_NE(io, nullptr);
    DeleteExtIO(io);

    // The third creation fails, not the first two.
    standin::failNext(standin::Failure::Port, 1, 2);
    MsgPort* a = CreateMsgPort();
    MsgPort* b = CreateMsgPort();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(CreateMsgPort(), nullptr);
    DeleteMsgPort(a);
    DeleteMsgPort(b);
    DeleteMsgPort(port);
}

TEST(Libraries, OpenChecksVersionAndInjectedFailures) {
    Library* dos = OpenLibrary("dos.library", 36);
    ASSERT_NE(dos, nullptr);
    EXPECT_GE(dos->lib_Version, 36);
    CloseLibrary(dos);
    EXPECT_EQ(OpenLibrary("no.library", 0), nullptr);
    EXPECT_EQ(OpenLibrary("DOS.library", 0), dos) << "names without regard to case";
    CloseLibrary(dos);

    standin::failLibraryOpen("icon.library");
    EXPECT_EQ(OpenLibrary("icon.library", 0), nullptr);
    // The version asked for is a minimum: with 19 installed, 20 is refused and 19 is accepted.
    standin::setLibraryVersion("dos.library", 19);
    EXPECT_EQ(OpenLibrary("dos.library", 20), nullptr);
    Library* old = OpenLibrary("dos.library", 19);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->lib_Version, 19);
    CloseLibrary(old);
    // Lifts the refusal of icon.library, as the next open shows.
    standin::resetFailures();
    EXPECT_NE(OpenLibrary("icon.library", 0), nullptr);
}

}  // namespace
