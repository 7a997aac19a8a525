#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AOS/Dos/HeldDrawer.hpp"
#include "Components/Changes/UntrackedFileDeletion.hpp"
#include "support/EventRecorder.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

bool exchange(const std::string& a, const std::string& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// The key git's run in the drawer would give, as the status keeps it.
std::string keyOf(const std::string& platformDrawer)
{
    const AOS::Dos::HeldDrawer held(platformDrawer);
    return held.key();
}

// While a drawer of the repository and a link to a drawer outside it trade
// places without a pause, deleting the untracked file in that drawer, again
// and again, deletes it or refuses, and never reaches outside: each delete
// walks the drawers without going through a link, whenever it comes.
TEST(UntrackedFileDeletion, ADrawerSwappedForALinkNeverLeadsOutOfTheRepository)
{
    TemporaryDirectory dir;
    dir.write("repo/d/x", "untracked\n");
    dir.write("outside/x", "outside\n");
    fs::create_symlink(dir.file("outside"), dir.file("swap"));
    const int inside = ::open(dir.file("repo/d").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(inside, 0);
    // Twice, back to where it was; a file system without the exchange has
    // no such race to test.
    for (int i = 0; i < 2; ++i) {
        if (!exchange(dir.file("repo/d"), dir.file("swap"))) {
            ::close(inside);
            GTEST_SKIP() << "no RENAME_EXCHANGE here";
        }
    }

    std::atomic<bool> done{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const std::string a = dir.file("repo/d");
        const std::string b = dir.file("swap");
        while (!done) {
            if (exchange(a, b)) {
                ++swaps;
            }
        }
    });
    // Bounded by count and by time: a loaded machine runs fewer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long deletes = 0;
    const std::string repository = dir.platformPath() + "/repo";
    const Components::UntrackedFileDeletion deletion(repository, keyOf(repository));
    for (long round = 0; round < 10000 && std::chrono::steady_clock::now() < end; ++round) {
        // The file is made again in the repository's drawer, wherever that
        // drawer is named now.
        const int made = ::openat(inside, "x", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
        }
        deletes += deletion.remove("d/x") ? 1 : 0;
        if (!fs::exists(dir.file("outside/x"))) {
            break;
        }
    }
    done = true;
    swapper.join();
    ::close(inside);

    EXPECT_EQ(dir.read("outside/x"), "outside\n");
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(deletes, 0);
}

// A repository's drawer with untracked files, and a drawer outside holding
// the same names.
class RepositoryDrawerSwap : public testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string top : {"repo", "outside"}) {
            dir.write(top + "/a.txt", top + "\n");
            dir.write(top + "/sub/b.txt", top + "\n");
        }
        fs::create_directory_symlink(dir.file("outside"), dir.file("link"));
        repository = dir.platformPath() + "/repo";
        listed = keyOf(repository);
        ASSERT_FALSE(listed.empty());
    }

    void expectOutsideKept() const
    {
        EXPECT_EQ(dir.read("outside/a.txt"), "outside\n");
        EXPECT_EQ(dir.read("outside/sub/b.txt"), "outside\n");
    }

    TemporaryDirectory dir;
    std::string repository;
    std::string listed;
};

// The drawer is opened once: exchanged afterwards for a link to the outside
// drawer, or for that drawer itself, every deletion still lands in the
// repository's own drawer, wherever it went.
TEST_F(RepositoryDrawerSwap, EveryDeletionWalksFromTheDrawerOpenedOnce)
{
    for (const std::string other : {"link", "outside"}) {
        SCOPED_TRACE(other);
        dir.write("repo/a.txt", "repo\n");
        dir.write("repo/sub/b.txt", "repo\n");
        const Components::UntrackedFileDeletion deletion(repository, listed);
        ASSERT_TRUE(exchange(dir.file("repo"), dir.file(other)));
        EXPECT_TRUE(deletion.remove("a.txt"));
        EXPECT_TRUE(deletion.remove("sub/b.txt"));
        // The repository's drawer went to the other name.
        EXPECT_FALSE(fs::exists(dir.file(other + "/a.txt")));
        EXPECT_FALSE(fs::exists(dir.file(other + "/sub/b.txt")));
        ASSERT_TRUE(exchange(dir.file("repo"), dir.file(other)));
        expectOutsideKept();
    }
}

// Where the drawer's name leads to a link, or to another drawer than the
// one git listed, when the deletion begins, nothing is deleted and each
// file gets an error line that says why.
TEST_F(RepositoryDrawerSwap, ADrawerThatIsALinkOrNotTheListedOneIsRefused)
{
    struct Case {
        std::string other;
        std::string reason;
    };
    for (const Case& c : {Case{"link", "object is soft link"},
                          Case{"outside", "is no longer the one its files were listed in"}}) {
        SCOPED_TRACE(c.other);
        ASSERT_TRUE(exchange(dir.file("repo"), dir.file(c.other)));
        const EventRecorder events{EventId::LogError, EventId::LogInfo};
        {
            const Components::UntrackedFileDeletion deletion(repository, listed);
            EXPECT_FALSE(deletion.remove("a.txt"));
            EXPECT_FALSE(deletion.remove("sub/b.txt"));
        }
        ASSERT_TRUE(exchange(dir.file("repo"), dir.file(c.other)));
        expectOutsideKept();
        EXPECT_EQ(dir.read("repo/a.txt"), "repo\n");
        const auto errors = events.details(EventId::LogError);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    }
}

// Discard All's deletions while the drawer trades places, without a pause,
// with a link to a drawer outside holding the same names and with that
// drawer itself: not one outside file is deleted.
TEST_F(RepositoryDrawerSwap, NoOutsideFileGoesWhileTheDrawerIsExchanged)
{
    // Each drawer followed wherever the exchanges take it.
    const int inside = ::open(dir.file("repo").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int outside = ::open(dir.file("outside").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(inside, 0);
    ASSERT_GE(outside, 0);
    const auto there = [](int drawer, const char* name) { return ::faccessat(drawer, name, F_OK, 0) == 0; };
    std::atomic<bool> done{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const std::string repo = dir.file("repo");
        const std::string link = dir.file("link");
        const std::string other = dir.file("outside");
        for (long i = 0; !done; ++i) {
            swaps += exchange(repo, i % 4 < 2 ? link : other) ? 1 : 0;
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    long deleted = 0;
    for (int round = 0; round < 2000 && std::chrono::steady_clock::now() < end; ++round) {
        for (const char* name : {"a.txt", "sub/b.txt"}) {
            const int made = ::openat(inside, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (made >= 0) {
                ::close(made);
            }
        }
        const Components::UntrackedFileDeletion deletion(repository, listed);
        deleted += deletion.remove("a.txt") ? 1 : 0;
        deleted += deletion.remove("sub/b.txt") ? 1 : 0;
        if (!there(outside, "a.txt") || !there(outside, "sub/b.txt")) {
            break;
        }
    }
    done = true;
    swapper.join();
    EXPECT_TRUE(there(outside, "a.txt"));
    EXPECT_TRUE(there(outside, "sub/b.txt"));
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(deleted, 0);
    ::close(inside);
    ::close(outside);
}

}  // namespace
