#pragma once

// Ids of the events carried by the event bus. They share one number space
// with the return ids of menus and buttons (ReturnId), which reach the bus as
// plain events when the application core does not handle them itself.
namespace EventId {

inline constexpr int AppStarted = 0;
inline constexpr int Refresh = 1;
inline constexpr int StashesChanged = 2;
inline constexpr int HistoryChanged = 3;
inline constexpr int FetchStarted = 4;
inline constexpr int PushStarted = 5;
inline constexpr int PullStarted = 6;
inline constexpr int FetchFinished = 7;
inline constexpr int PushFinished = 8;
inline constexpr int PullFinished = 9;
inline constexpr int Committed = 10;
inline constexpr int CurrentRepositoryChanged = 11;
inline constexpr int ReloadChanges = 12;
inline constexpr int StashPopped = 13;
inline constexpr int StashApplied = 14;
inline constexpr int BranchesChanged = 15;
inline constexpr int MainWindowDisable = 16;
inline constexpr int MainWindowEnable = 17;
inline constexpr int RemoteNameChanged = 18;      // StringEventArgument
inline constexpr int RepositoryNameChanged = 19;  // StringEventArgument
inline constexpr int RepositoryPathChanged = 20;  // StringEventArgument
inline constexpr int RemoteUrlChanged = 21;       // StringEventArgument
inline constexpr int CurrentBranchChanged = 22;   // BranchEventArgument
inline constexpr int RepositoryRefreshed = 23;
inline constexpr int ChangesStatsChanged = 24;    // ChangesStatsEventArgument
inline constexpr int CommitsStatsChanged = 25;    // CommitsStatsEventArgument
inline constexpr int RestoreCommitMessage = 26;   // StringEventArgument
inline constexpr int ChangedFileSelected = 27;    // GitFileEventArgument
inline constexpr int UntrackedFileSelected = 28;  // GitFileEventArgument
inline constexpr int LogFileSelected = 29;        // GitLogFileEventArgument
inline constexpr int ShowDiffMessage = 30;        // StringEventArgument
inline constexpr int FileSelectionCleared = 31;
inline constexpr int NoLocalChanges = 32;
inline constexpr int OpenUrl = 33;                // StringEventArgument
inline constexpr int AppSettingsChanged = 34;
// The Refresh button: the current repository's facts (its remotes too) are
// read again, then the views refresh.
inline constexpr int RefreshRequested = 35;

// Output-log lines, all StringEventArgument with skip-if-empty set.
inline constexpr int LogInfo = 300;
inline constexpr int LogError = 301;
inline constexpr int LogCommand = 302;
inline constexpr int LogOutput = 303;
inline constexpr int LogErrorOutput = 304;
inline constexpr int LogFatal = 305;

inline constexpr int RepositoryAdded = 400;       // RepositoryEventArgument

}  // namespace EventId
