#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <standin/exec.h>

#include "Core/DataFile.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

class DataFileReplace : public ::testing::Test {
protected:
    std::string hostText(const std::string& name) const
    {
        std::ifstream in(dir.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TemporaryDirectory dir;
};

// Two writers (two copies of the program sharing a program drawer) save the
// same file over and over: every save succeeds, a reader only ever finds
// one whole text, and no new file is left beside it.
TEST_F(DataFileReplace, OverlappingSavesAllSucceedAndTheFileIsAlwaysWhole)
{
    const std::string first(64 * 1024, 'a');
    const std::string second(96 * 1024, 'b');
    dir.write("list.json", first);
    const std::string path = dir.platformPath() + "/list.json";

    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (writing) {
            const std::string text = hostText("list.json");
            if (text != first && text != second)
                ++torn;
        }
    });
    auto saver = [&](const std::string& content) {
        for (int round = 0; round < 300; ++round) {
            std::string reason;
            if (!DataFile::replace(path, content, reason)) {
                ++failures;
                ADD_FAILURE() << reason;
            }
        }
    };
    std::thread one(saver, first);
    std::thread two(saver, second);
    one.join();
    two.join();
    writing = false;
    reader.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"list.json"});
}

// A write that fails half-way (the file size the system allows is reached,
// as on a full disk) leaves the old text whole, says why and leaves no new
// file behind.
TEST_F(DataFileReplace, AFailedWriteLeavesTheOldTextWhole)
{
    dir.write("list.json", "old");
    const std::string path = dir.platformPath() + "/list.json";
    std::string reason;
    bool saved = true;
    {
        const FileSizeLimit full(4096);
        saved = DataFile::replace(path, std::string(64 * 1024, 'x'), reason);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, "disk is full");
    EXPECT_EQ(hostText("list.json"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"list.json"});
}

// The new text was written whole but its flush to disk failed: the save
// fails with that reason and the old text stays, through a link too.
TEST_F(DataFileReplace, AFailedFlushLeavesTheOldText)
{
    dir.write("settings/list.json", "old");
    std::filesystem::create_symlink("settings/list.json", dir.file("link.json"));
    for (const std::string name : {"settings/list.json", "link.json"}) {
        SCOPED_TRACE(name);
        standin::failNext(standin::Failure::Flush);
        std::string reason;
        EXPECT_FALSE(DataFile::replace(dir.platformPath() + "/" + name, "new", reason));
        EXPECT_EQ(reason, "disk is full");
        EXPECT_EQ(hostText("settings/list.json"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("settings")),
                                std::filesystem::directory_iterator()),
                  1)
            << "no new file is left";
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.json")));
    }
}

}  // namespace
