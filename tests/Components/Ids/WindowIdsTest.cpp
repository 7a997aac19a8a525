/*
 * Checks that each window identifier in the table packs its four characters into one 32-bit
 * number, that it turns back into the same text, and that the values are distinct and not 0. The
 * first checks run at compile time; the test then walks the table and collects the values in a
 * set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Components/WindowIds.hpp"

namespace {

// Usable in constant expressions: no initialisation order can leave one 0.
static_assert(WindowIds::Main.id == 0x4D61696EUL);
// The bytes 43, 6C, 69 and 47 are C, l, i and G, with the first character highest.
static_assert(WindowIds::CliGroup.id == 0x436C6947UL);

TEST(WindowIds, EveryIdentifierHasItsFourCharacters)
{
    struct Case {
        AOS::Identifier id;
        std::string text;
    };
    const std::vector<Case> cases{
        {WindowIds::Main, "Main"},
        {WindowIds::About, "Abot"},
        {WindowIds::WhatIsNew, "WNew"},
        {WindowIds::CreateBranch, "CrBr"},
        {WindowIds::DeleteBranch, "DeBr"},
        {WindowIds::SwitchBranch, "SwBr"},
        {WindowIds::AddLocalRepository, "AdLR"},
        {WindowIds::CreateNewRepository, "CrNR"},
        {WindowIds::CloneRepository, "ClRe"},
        {WindowIds::EnterStringValue, "EnSt"},
        {WindowIds::GitHelp, "GitH"},
        {WindowIds::StashAll, "StAl"},
        {WindowIds::Stash, "Stsh"},
        {WindowIds::GitConfig, "GCfg"},
        {WindowIds::RepositorySettings, "ReSe"},
        {WindowIds::AppSettings, "Sett"},
        {WindowIds::SelectGitIgnoreTemplate, "SGIt"},
        {WindowIds::SelectLicenseTemplate, "SLic"},
        {WindowIds::IgnoreFiles, "IgFi"},
        {WindowIds::ScanForLocalRepositories, "SFRe"},
        {WindowIds::SaveOutputLog, "SOLg"},
        {WindowIds::LeftSideBar, "Left"},
        {WindowIds::RightSide, "Rght"},
        {WindowIds::BottomPanel, "Bttm"},
        {WindowIds::TopNavBar, "TopN"},
        {WindowIds::StatusBar, "StBa"},
        {WindowIds::ShowHideLeftSideBarButton, "SHLP"},
        {WindowIds::ShowHideBottomPanelButton, "SHBP"},
        {WindowIds::StatusBarBottomPanelButton, "BPSB"},
        {WindowIds::OutputLog, "OutL"},
        {WindowIds::CliGroup, "CliG"},
    };
    std::set<ULONG> values;
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.toString(), c.text);
        // Read as unsigned, since a plain char may be signed and would then spoil the upper bits.
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
        // For "Main" this is 4D, 61, 69 and 6E, giving 4D61696E.
        EXPECT_EQ(c.id.id, (ULONG(bytes[0]) << 24) | (ULONG(bytes[1]) << 16) | (ULONG(bytes[2]) << 8) | bytes[3])
            << c.text;
        values.insert(c.id.id);
    }
    // Windows that share an identifier use the same constant; the table
    // itself holds no value twice, and none is 0 (which finds nothing).
    EXPECT_EQ(values.size(), 31u);
    EXPECT_EQ(values.count(0), 0u);
}

}  // namespace
