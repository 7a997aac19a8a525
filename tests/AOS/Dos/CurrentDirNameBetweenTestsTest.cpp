#include <gtest/gtest.h>

#include <string>

#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace {

const std::string SetName = "Nowhere:at/all";

// Run whole in the order written, the second test finds the name the first
// one left: each test starts with the process's current drawer named by
// its lock again, as in a process of its own.
TEST(CurrentDirNameBetweenTests, ATestSetsTheNameAndLeavesIt)
{
    ASSERT_TRUE(SetCurrentDirName(SetName.c_str()));
    EXPECT_EQ(AOS::Dos::Library::GetCurrentDirName(), SetName);
}

TEST(CurrentDirNameBetweenTests, TheNextTestFindsTheNameOfItsCurrentDrawer)
{
    const AOS::Dos::LockScope current("", true);
    EXPECT_EQ(AOS::Dos::Library::GetCurrentDirName(), AOS::Dos::Library::NameFromLock(current.lock));
}

}  // namespace
