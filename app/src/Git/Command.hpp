#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// The git command lines of the program. Each "{}" takes one argument; a
// place-holder written between double quotes takes a single name or path.
// Lines are made with fill(), never by hand, so that a caller's text stays
// one argument whatever it holds.
namespace Git::Command {

extern const std::string messageOption;
extern const std::string version;
extern const std::string helpAll;
extern const std::string help;
extern const std::string editGlobalConfig;
extern const std::string getGlobalConfigValue;
extern const std::string setGlobalConfigValue;
extern const std::string unsetGlobalConfigValue;
extern const std::string editConfig;
extern const std::string getConfigValue;
extern const std::string setConfigValue;
extern const std::string unsetConfigValue;
extern const std::string init;
extern const std::string clone;
extern const std::string remote;
// Per local branch: "*" for the current one (else a blank), then the name of
// its upstream's remote (empty without one).
extern const std::string upstreamRemotes;
extern const std::string remoteVerbose;
extern const std::string getRemoteUrlConfig;
extern const std::string remoteGetUrl;
extern const std::string upstreamBranch;
extern const std::string showCurrentBranch;
extern const std::string branchList;
extern const std::string status;
extern const std::string diff;
extern const std::string diffStaged;
extern const std::string diffStagedPair;
extern const std::string log;
extern const std::string logMessage;
extern const std::string diffTreeNameStatus;
extern const std::string diffTreePatch;
extern const std::string lsFileStage;
extern const std::string lsTreeHead;
extern const std::string lsTreeHeadNames;
extern const std::string lsFilesNames;
extern const std::string lsTreeHeadAllNames;
extern const std::string catFile;
extern const std::string fetch;
extern const std::string pull;
extern const std::string push;
extern const std::string stash;
extern const std::string stashFiles;
extern const std::string stashWithUntracked;
extern const std::string stashFilesWithUntracked;
extern const std::string stashApply;
extern const std::string stashApplyId;
extern const std::string stashPop;
extern const std::string stashPopId;
extern const std::string stashDrop;
extern const std::string stashClear;
extern const std::string stashList;
extern const std::string stashesCount;
extern const std::string stashShowNames;
extern const std::string stashShow;
extern const std::string stashShowPatch;
extern const std::string add;
extern const std::string restore;
// Unstaging on a branch without commits, where restore has no HEAD to read.
extern const std::string restoreUnborn;
// The index's changes, NUL-separated, a rename's old name after its new one:
// the renames that unstaging one of their names must take out whole.
extern const std::string stagedRenames;
extern const std::string discard;
extern const std::string addAll;
extern const std::string restoreAll;
extern const std::string commitMessage;
extern const std::string commitFile;
extern const std::string undoLastCommit;
extern const std::string checkoutCommit;
extern const std::string createBranch;
extern const std::string createBranchFrom;
extern const std::string renameBranch;
extern const std::string deleteBranch;
extern const std::string publishBranch;
extern const std::string switchBranch;
extern const std::string lsRemoteHeads;
extern const std::string commitsCountBetween;
extern const std::string commitsCount;
extern const std::string revListParents;
extern const std::string revParseHead;
extern const std::string showTopLevel;
// Whether git finds a repository where it runs (never shown).
extern const std::string gitDirectory;
extern const std::string show;

// "--word-diff=porcelain --word-diff-regex=.", git's character-wise word diff.
extern const std::string wordDiffOption;

// One value for a place-holder.
struct Argument {
    std::string value;
    bool callerText; // a name, message, path...: quoted as needed
};

// A caller's text: reaches git as exactly one argument. At a bare
// place-holder a plain text goes in as it is and an empty text vanishes; a
// text with blanks, quotes or other shell characters goes in double quotes.
// At a quoted place-holder it always takes the place of the quotes.
Argument text(const std::string& value);
// The program's own option fragment ("--list", "--force", the message
// option...), inserted as it is; caller texts inside it are already quoted.
Argument own(const std::string& value);
// A list of file names (each quoted as needed), joined by blanks.
Argument files(const std::vector<std::string>& names);

// The template with its place-holders filled from left to right. A template
// without place-holders is returned unchanged; arguments beyond the
// place-holders are ignored, place-holders beyond the arguments stay.
std::string fill(const std::string& templateText, std::initializer_list<Argument> arguments);

// Each name as git's pathspecs for that path alone, never what lies under
// it: the name taken literally, and an exclusion of everything below it
// unless another of the names lies there (git would exclude that one too:
// give such names in commands of their own, coverGroups). An empty name
// stays as it is (git refuses it). Such names are run without
// --literal-pathspecs, which would switch their magic off. The names of
// nothingUnder get no exclusion: git matches fewer patterns.
std::vector<std::string> exactPathspecs(const std::vector<std::string>& names,
                                        const std::set<std::string>& nothingUnder = {});
// The names in groups, in their order, none of a group under another name
// of it: first the names under none of the others, then those under one
// of them, and so on. One group in the common case.
std::vector<std::vector<std::string>> coverGroups(const std::vector<std::string>& names);
// The template's line up to and including its "-- ", filled with the
// arguments, followed by the names as exact pathspecs.
std::string fillExact(const std::string& templateText, std::initializer_list<Argument> arguments,
                      const std::vector<std::string>& names);

// The text as it goes in at a bare place-holder (see text()).
std::string bareArgument(const std::string& value);
// Whether the text needs quoting to stay one plain shell word.
bool needsQuoting(const std::string& value);

}  // namespace Git::Command
