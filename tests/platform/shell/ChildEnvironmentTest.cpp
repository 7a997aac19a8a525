#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/shell/HostProcess.h"

namespace {

// The entries of the environment whose names start with "QCE_", in order.
std::vector<std::string> probed(const std::vector<std::string>& environment)
{
    std::vector<std::string> out;
    std::copy_if(environment.begin(), environment.end(), std::back_inserter(out),
                 [](const std::string& entry) { return entry.rfind("QCE_", 0) == 0; });
    return out;
}

struct EnvironmentCase {
    std::vector<std::string> variables;
    std::vector<std::string> expected;
};

// The variables apply in turn over what the program has: inherited entries
// keep their places, entries set stay in the order of their last setting,
// and a later removal takes what an earlier setting made.
TEST(ChildEnvironment, VariablesApplyInTurn)
{
    ::setenv("QCE_A", "1", 1);
    ::setenv("QCE_B", "2", 1);
    ::setenv("QCE_PART_X", "3", 1);
    const std::vector<std::string> inherited = probed(standin::shell::childEnvironment());
    ASSERT_EQ(inherited.size(), 3u);
    const auto without = [&inherited](const std::string& gone) {
        std::vector<std::string> out;
        std::copy_if(inherited.begin(), inherited.end(), std::back_inserter(out),
                     [&gone](const std::string& entry) { return entry.rfind(gone, 0) != 0; });
        return out;
    };
    const auto plus = [](std::vector<std::string> list, const std::vector<std::string>& more) {
        list.insert(list.end(), more.begin(), more.end());
        return list;
    };
    const EnvironmentCase cases[] = {
        {{}, inherited},
        {{"QCE_A=x"}, plus(without("QCE_A="), {"QCE_A=x"})},
        {{"QCE_A"}, without("QCE_A=")},
        {{"QCE_PART*"}, without("QCE_PART")},
        {{"QCE_N=1", "QCE_M=2", "QCE_N=3"}, plus(inherited, {"QCE_M=2", "QCE_N=3"})},
        {{"QCE_PART_Y=1", "QCE_PART*", "QCE_PART_Z=2"}, plus(without("QCE_PART"), {"QCE_PART_Z=2"})},
        {{"QCE_N=1", "QCE_N"}, inherited},
        {{"QCE_B=a=b", "QCE_A*=odd"}, plus(without("QCE_B="), {"QCE_B=a=b", "QCE_A*=odd"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(probed(standin::shell::childEnvironment(c.variables)), c.expected)
            << (c.variables.empty() ? std::string("none") : c.variables.front());
    }
    ::unsetenv("QCE_A");
    ::unsetenv("QCE_B");
    ::unsetenv("QCE_PART_X");
}

}  // namespace
