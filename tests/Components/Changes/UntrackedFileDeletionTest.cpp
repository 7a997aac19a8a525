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

#include "Components/Changes/UntrackedFileDeletion.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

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
        if (::renameat2(AT_FDCWD, dir.file("repo/d").c_str(), AT_FDCWD, dir.file("swap").c_str(), RENAME_EXCHANGE) != 0) {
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
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
                ++swaps;
            }
        }
    });
    // Bounded by count and by time: a loaded machine runs fewer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long deletes = 0;
    for (long round = 0; round < 10000 && std::chrono::steady_clock::now() < end; ++round) {
        // The file is made again in the repository's drawer, wherever that
        // drawer is named now.
        const int made = ::openat(inside, "x", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
        }
        deletes += Components::deleteUntrackedFile(dir.platformPath() + "/repo", "d/x") ? 1 : 0;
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

}  // namespace
