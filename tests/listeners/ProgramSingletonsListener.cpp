// A test program run whole keeps the program's singletons from one test to
// the next, and a whole-program run (sim::runProgram) forks them into its
// child: a run would use the settings, repository list and templates an
// earlier test read from its own PROGDIR: instead of reading the run's.
// Each test ends with them destroyed, as a process of its own ends, so the
// next use reads its files anew.

#include <gtest/gtest.h>

#include "Core/GitIgnoreFilesManagerCore.hpp"
#include "Core/LicenseFilesManagerCore.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Singleton.hpp"

namespace {

class ProgramSingletonsListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& /*info*/) override
    {
        Singleton<RepositoryManagerCore>::drop();
        Singleton<SettingsManagerCore>::drop();
        Singleton<LicenseFilesManagerCore>::drop();
        Singleton<GitIgnoreFilesManagerCore>::drop();
    }
};

// Registered before main runs the tests; the listener list owns it.
const bool programSingletonsRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramSingletonsListener);
    return true;
}();

}  // namespace
