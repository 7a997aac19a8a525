#pragma once

#include "AOS/Identifier.hpp"

// The identifiers of the program's windows (MUIA_Window_ID) and of the main
// window's panels (MUIA_UserData, most also MUIA_ObjectID), by which other
// components find them at run time. Constant expressions: they are usable
// from any static initialiser, whatever the order of initialisation.
//
// One identifier may name more than one window: both .gitignore template
// pickers carry SelectGitIgnoreTemplate, and the text entry dialog shares
// EnterStringValue with the create-branch and rename-branch windows built on
// it. MUI remembers the placement of such windows together.
namespace WindowIds {

// Windows.
inline constexpr AOS::Identifier Main{"Main"};
inline constexpr AOS::Identifier About{"Abot"};
inline constexpr AOS::Identifier WhatIsNew{"WNew"};
inline constexpr AOS::Identifier CreateBranch{"CrBr"};
inline constexpr AOS::Identifier DeleteBranch{"DeBr"};
inline constexpr AOS::Identifier SwitchBranch{"SwBr"};
inline constexpr AOS::Identifier AddLocalRepository{"AdLR"};
inline constexpr AOS::Identifier CreateNewRepository{"CrNR"};
inline constexpr AOS::Identifier CloneRepository{"ClRe"};
inline constexpr AOS::Identifier EnterStringValue{"EnSt"};
inline constexpr AOS::Identifier GitHelp{"GitH"};
inline constexpr AOS::Identifier StashAll{"StAl"};
inline constexpr AOS::Identifier Stash{"Stsh"};
inline constexpr AOS::Identifier GitConfig{"GCfg"};
inline constexpr AOS::Identifier RepositorySettings{"ReSe"};
inline constexpr AOS::Identifier AppSettings{"Sett"};
inline constexpr AOS::Identifier SelectGitIgnoreTemplate{"SGIt"};
inline constexpr AOS::Identifier SelectLicenseTemplate{"SLic"};
inline constexpr AOS::Identifier IgnoreFiles{"IgFi"};
inline constexpr AOS::Identifier ScanForLocalRepositories{"SFRe"};
inline constexpr AOS::Identifier SaveOutputLog{"SOLg"};

// Parts of the main window.
inline constexpr AOS::Identifier LeftSideBar{"Left"};
inline constexpr AOS::Identifier RightSide{"Rght"};
inline constexpr AOS::Identifier BottomPanel{"Bttm"};
inline constexpr AOS::Identifier TopNavBar{"TopN"};
inline constexpr AOS::Identifier StatusBar{"StBa"};
inline constexpr AOS::Identifier ShowHideLeftSideBarButton{"SHLP"};
inline constexpr AOS::Identifier ShowHideBottomPanelButton{"SHBP"};
inline constexpr AOS::Identifier StatusBarBottomPanelButton{"BPSB"};
inline constexpr AOS::Identifier OutputLog{"OutL"};
inline constexpr AOS::Identifier CliGroup{"CliG"};

}  // namespace WindowIds
