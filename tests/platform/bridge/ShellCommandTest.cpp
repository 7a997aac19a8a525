#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <standin/dos.h>

#include "dos/bridge/PseudoTerminal.h"
#include "support/GivenGlSettings.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

struct TerminalCase {
    const char* name;
    bool entry;             // the program's drawer holds the entry
    const char* inherited;  // TERMINFO_DIRS of the program, nullptr: unset
    const char* term;
    const char* dirs;       // after the drawer's path; nullptr: not set
};

class ShellCommandTerminal : public ::testing::TestWithParam<TerminalCase> {
protected:
    void SetUp() override { previous = standin::programDirectory(); }
    void TearDown() override
    {
        standin::setProgramDirectory(previous);
        ::unsetenv("TERMINFO_DIRS");
    }
public:
    // The variable in the shell's environment, "<unset>" when missing.
    static std::string variable(const std::string& name)
    {
        std::string found = "<unset>";
        for (const std::string& entry : standin::bridge::shellCommand("").environment) {
            if (entry.starts_with(name + "=")) {
                EXPECT_EQ(found, "<unset>") << name << " twice";
                found = entry.substr(name.size() + 1);
            }
        }
        return found;
    }

protected:
    std::string previous;
};

// The program's own type with its drawer searched first, the inherited
// list (or the system's, by the empty entry) after it; ansi without it.
TEST_P(ShellCommandTerminal, DeclaresTheProgramsTypeWhenItsEntryIsThere)
{
    const TerminalCase& c = GetParam();
    TemporaryDirectory program;
    if (c.entry) {
        program.write("terminfo/q/quillmere-ansi", "compiled");
    }
    standin::setProgramDirectory(program.path());
    if (c.inherited) {
        ::setenv("TERMINFO_DIRS", c.inherited, 1);
    }
    EXPECT_EQ(variable("TERM"), c.term);
    EXPECT_EQ(variable("TERMINFO_DIRS"),
              c.dirs ? program.path() + "/terminfo:" + c.dirs : std::string(c.inherited ? c.inherited : "<unset>"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellCommandTerminal,
                         ::testing::Values(TerminalCase{"Own", true, nullptr, "quillmere-ansi", ""},
                                           TerminalCase{"OwnBeforeInherited", true, "/a:/b", "quillmere-ansi", "/a:/b"},
                                           TerminalCase{"NoEntry", false, nullptr, "ansi", nullptr},
                                           TerminalCase{"NoEntryInherited", false, "/a", "ansi", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell gets GDK_DEBUG and GSK_RENDERER as the process received them,
// not the settings it makes for its desktop host.
TEST(ShellCommand, GetsTheGlSettingsTheProcessReceived)
{
    {
        const GivenGlSettings given(std::nullopt, std::nullopt);
        EXPECT_EQ(ShellCommandTerminal::variable("GDK_DEBUG"), "<unset>");
        EXPECT_EQ(ShellCommandTerminal::variable("GSK_RENDERER"), "<unset>");
    }
    const GivenGlSettings given("nograbs", "cairo");
    EXPECT_EQ(ShellCommandTerminal::variable("GDK_DEBUG"), "nograbs");
    EXPECT_EQ(ShellCommandTerminal::variable("GSK_RENDERER"), "cairo");
}

}  // namespace
