#pragma once

// Return ids that menu items carry as user data and buttons hand to the
// application. Ids the application core does not act on are published on the
// event bus as plain events under the same number.
namespace ReturnId {

inline constexpr int Quit = -1;  // MUI's quit return id, given to the quit check

inline constexpr int About = 1000;
inline constexpr int AboutMui = 1001;
inline constexpr int WhatIsNew = 1002;
inline constexpr int AddLocalRepository = 1003;
inline constexpr int CreateNewRepository = 1004;
inline constexpr int CloneRepository = 1005;
inline constexpr int ScanForLocalRepositories = 1006;
inline constexpr int ToggleLeftSideBar = 1007;
inline constexpr int ToggleBottomPanel = 1008;
inline constexpr int ToggleStatusBar = 1009;
inline constexpr int Pull = 1010;
inline constexpr int Push = 1011;
inline constexpr int Fetch = 1012;
inline constexpr int SwitchBranch = 1013;
inline constexpr int UndoLastCommit = 1014;
inline constexpr int ViewOnHost = 1015;
inline constexpr int OpenInShell = 1016;
inline constexpr int ShowInAmbient = 1017;
inline constexpr int OpenInEditor = 1018;
inline constexpr int CreateIssueOnHost = 1019;
inline constexpr int RepositorySettings = 1020;
inline constexpr int StageAllChanges = 1021;
inline constexpr int UnstageAllChanges = 1022;
inline constexpr int DiscardAllChanges = 1023;
inline constexpr int MergeBranch = 1024;
inline constexpr int RebaseBranch = 1025;
inline constexpr int CreateBranch = 1026;
inline constexpr int CreateBranchFrom = 1027;
inline constexpr int RenameBranch = 1028;
inline constexpr int DeleteBranch = 1029;
inline constexpr int PublishBranch = 1030;
inline constexpr int CompareOnHost = 1031;
inline constexpr int ViewBranchOnHost = 1032;
inline constexpr int CreatePullRequestOnHost = 1033;
inline constexpr int StashAllFiles = 1034;
inline constexpr int ApplyLatestStash = 1035;
inline constexpr int PopLatestStash = 1036;
inline constexpr int DropAllStashes = 1037;
inline constexpr int AppSettings = 1038;
inline constexpr int GitConfigGlobal = 1039;
inline constexpr int AppHelp = 1040;
inline constexpr int GitHelp = 1041;
inline constexpr int ProjectPage = 1042;
inline constexpr int Tutorials = 1043;
inline constexpr int ReportIssue = 1044;
inline constexpr int ViewStash = 1045;

}  // namespace ReturnId
