#pragma once

// The git service that runs the git command-line tool.
//
// One class, its operations spread over several files by topic:
//   GitService.cpp          the runner (tracing, running, publishing, quoting)
//   GitServiceStatus.cpp    getStatus
//   GitServiceHistory.cpp   getLog, getLogMessage, commitsCountBetweenBranches,
//                           commitsCount, previousCommit, currentCommit
//   GitServiceDiff.cpp      getDiff, both getDiffTree, lsFileStage, lsTreeHead,
//                           both catFile, show
//   GitServiceStash.cpp     stash, stashWithUntracked (all four), stashApply,
//                           stashPop, stashDrop, stashClear, getStashList,
//                           stashesCount, getStashSummary, getStash
//   GitServiceBranches.cpp  getDefaultRemoteName, getAllRemote,
//                           getCurrentRemoteUrl, getRemoteUrl,
//                           getCurrentRemoteBranchName, getCurrentBranch,
//                           getBranches (+ readBranches), createBranch,
//                           createBranchFrom, renameBranch, deleteBranch,
//                           publishBranch, switchBranch, isBranchRemote
//   GitServiceConfig.cpp    getRepositoryName, version, helpAll, help,
//                           editConfig (both), getConfigValue (both),
//                           setConfigValue (both), init, clone
//   GitServiceChanges.cpp   fetch, pull, push, add, restore, discard, addAll,
//                           restoreAll, commit, undoLastCommit, checkoutCommit
//
// How an operation is written (see GitServiceHistory.cpp for examples):
//   traceSignature(signature);                      // always first
//   if (refuseOption("revision", commit)) return {}; // names and revisions
//   const auto line = Command::fill(Command::x, {Command::text(a), Command::own(b)});
//   const auto result = run(repository, line, quiet);  // a GitRequest, run and published
//   if (!isClean(result)) return {};
// Every caller text goes through Command::text (or quotePaths for file lists)
// so that it stays one argument whatever it holds.

#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AOS/Content.hpp"
#include "AOS/Dos/ExecutionResult.hpp"
#include "AOS/Dos/HostSilenceLimit.hpp"
#include "Git/GitRequest.hpp"
#include "Git/Parsers/StagedRenamesParser.hpp"
#include "Git/ServiceInterface.hpp"
#include "Git/UserTransferSettings.hpp"

class Repository;

namespace AOS::Dos {
class BackgroundCommand;
}

namespace Git {

class AheadRuns;
class Ceiling;

class GitService : public ServiceInterface {
public:
    GitService() = default;
    GitService(const GitService&) = default;
    GitService& operator=(const GitService&) = default;
    ~GitService() = default;

    // --- configuration, help and repository creation ---------------------
    std::string getRepositoryName(const std::string& path) const override;
    std::string version() const override;
    std::vector<SubCommand> helpAll() const override;
    std::string help(const std::string& command) const override;
    void editConfig() const override;
    std::string getConfigValue(const std::string& key) const override;
    void setConfigValue(const std::string& key, const std::string& value) const override;
    void editConfig(const Repository& repository) const override;
    std::string getConfigValue(const Repository& repository, const std::string& key) const override;
    void setConfigValue(const Repository& repository, const std::string& key,
                        const std::string& value) const override;
    bool init(const std::string& path, const std::string& directory) const override;
    bool clone(const std::string& url, const std::string& directory) const override;

    // --- remotes and branches ---------------------------------------------
    std::string getDefaultRemoteName(const Repository& repository) const override;
    std::vector<Remote> getAllRemote(const Repository& repository) const override;
    TypedRemote::Url getCurrentRemoteUrl(const Repository& repository,
                                         const std::string& remoteName) const override;
    TypedRemote::Url getRemoteUrl(const Repository& repository,
                                  const std::string& remoteName) const override;
    std::string getCurrentRemoteBranchName(const Repository& repository) const override;
    std::string getCurrentBranch(const Repository& repository) const override;
    std::vector<Branch> getBranches(const Repository& repository, const BranchListMode& mode,
                                    bool withoutCurrent) const override;

    // --- status, diffs, history -------------------------------------------
    CurrentStatus getStatus(const Repository& repository) const override;
    Diff getDiff(const Repository& repository, const std::string& file,
                 long unsigned int linesOfContext, bool wordDiff, bool staged,
                 const std::string& option) const override;
    Diff getDiffFeeding(const Repository& repository, const std::string& file,
                        long unsigned int linesOfContext, bool wordDiff, bool staged,
                        const std::string& option, DiffSink& sink) const override;
    std::vector<Log> getLog(const Repository& repository, const std::string& dateFormat,
                            unsigned int count, unsigned int skip) const override;
    std::string getLogMessage(const Repository& repository,
                              const std::string& commit) const override;
    std::vector<DiffTreeFileStatus> getDiffTree(const Repository& repository,
                                                const std::string& commit) const override;
    Diff getDiffTree(const Repository& repository, const std::string& file,
                     const std::string& commitHash, bool wordDiff) const override;
    std::string lsFileStage(const Repository& repository, const std::string& file) const override;
    std::string lsTreeHead(const Repository& repository, const std::string& file) const override;
    std::optional<std::set<std::string>> pathsInHead(const Repository& repository,
                                                     const std::vector<std::string>& files) const override;
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile) const override;
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile, const std::string& commitHash) const override;
    void show(const Repository& repository, const std::string& gitObject,
              const std::string& outputFile) const override;

    // --- remote transfer ----------------------------------------------------
    bool fetch(const Repository& repository) const override;
    bool pull(const Repository& repository) const override;
    bool push(const Repository& repository) const override;

    // --- stashes --------------------------------------------------------------
    void stash(const Repository& repository, const std::string& message) override;
    void stash(const Repository& repository, const std::vector<std::string>& files,
               const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::vector<std::string>& files,
                            const std::string& message) override;
    void stashApply(const Repository& repository) const override;
    void stashApply(const Repository& repository, const std::string& stashId) const override;
    void stashPop(const Repository& repository) override;
    void stashPop(const Repository& repository, const std::string& stashId) override;
    void stashDrop(const Repository& repository, const std::string& stashId) override;
    void stashClear(const Repository& repository) override;
    std::vector<Stash> getStashList(const Repository& repository) const override;
    long unsigned int stashesCount(const Repository& repository) const override;
    StashSummary getStashSummary(const Repository& repository,
                                 const std::string& stashId) const override;
    Content getStash(const Repository& repository, const std::string& stashId) const override;

    // --- working-tree changes -------------------------------------------------
    void add(const Repository& repository, const std::vector<std::string>& files) const override;
    bool restore(const Repository& repository, const std::vector<std::string>& files) const override;
    bool discard(const Repository& repository, const std::vector<std::string>& files) const override;
    void addAll(const Repository& repository) const override;
    void restoreAll(const Repository& repository) const override;
    bool commit(const Repository& repository, const std::string& message) const override;
    bool undoLastCommit(const Repository& repository) override;
    void checkoutCommit(const Repository& repository, const std::string& commit) const override;

    // --- branches (changing) --------------------------------------------------
    void createBranch(const Repository& repository, const std::string& branchName) override;
    void createBranchFrom(const Repository& repository, const std::string& branchName,
                          const std::string& from) override;
    void renameBranch(const Repository& repository, const std::string& branchName) override;
    ErrorCode deleteBranch(const Repository& repository, const std::string& branchName,
                           bool force) override;
    void publishBranch(const Repository& repository, const std::string& remoteName,
                       const std::string& branchName) const override;
    void switchBranch(const Repository& repository, const Branch& branch) override;
    bool isBranchRemote(const Repository& repository, const std::string& remoteName,
                        const std::string& branchName) const override;

    // --- commit counts and hashes ---------------------------------------------
    long unsigned int commitsCountBetweenBranches(const Repository& repository,
                                                  const std::string& branchA,
                                                  const std::string& branchB) const override;
    long unsigned int commitsCount(const Repository& repository,
                                   const std::string& branchName) const override;
    std::string previousCommit(const Repository& repository,
                               const std::string& commit) const override;
    std::string currentCommit(const Repository& repository, bool shortForm) const override;

    // --- the runner (GitService.cpp), shared by every operation ---------------
    //
    // Every git the service starts is one GitRequest taken by start(): it
    // makes the run's environment, confines git to the drawer, puts the
    // file names and the settings that fix git's output on the line run,
    // adds the transfer limits, traces the line and publishes it (unless
    // held) and starts git in the background. StartedAttempt::finish()
    // waits for it, judges its result and publishes it as the request
    // asked. run() is start() and finish() at once.

    // What every git command runs with beyond the user's environment, before
    // a request's own variables (which may replace them): untranslated
    // messages in UTF-8, no prompt for a password and no editor that waits
    // for a person, and none of the variables that point git at another
    // repository, carry settings and dates of a git that started the
    // program, change how git reads the program's lines or add git's trace.
    static std::vector<std::string> commandEnvironment();
    // What a git that starts the user's editor (GitEnvironment::User) runs
    // with beyond the user's environment: only none of the variables that
    // point git at another repository's files, so that git opens the file
    // it was asked for.
    static std::vector<std::string> userEnvironment();

    // Exit codes: git's 0 is success and every other code a failure, except
    // where an operation reads a code as its answer (git config --get of an
    // unset key: 1). Such an answer code goes into the request; 0 means the
    // operation has none.
    static constexpr int noAnswerCode = 0;
    // git config --get: the key is not set.
    static constexpr int notSetCode = 1;
    // git config --unset: the key was not set, nothing to remove.
    static constexpr int nothingToUnsetCode = 5;

    // A request in the repository's drawer, git confined to it.
    static GitRequest requestIn(const Repository& repository, const std::string& commandLine);
    // A request of a command that belongs to no repository, in "PROGDIR:".
    static GitRequest requestGlobal(const std::string& commandLine);

    // A finished run: the command line as shown and git's judged result.
    struct Attempt {
        std::string shownLine;
        AOS::Dos::ExecutionResult result;
    };
    // A run that was started (or refused before git ran): two commands of
    // one operation can run at once, each still its own command line. One
    // that is never finished is waited for when it ends, and shows nowhere.
    class StartedAttempt {
    public:
        StartedAttempt(StartedAttempt&&) noexcept;
        StartedAttempt& operator=(StartedAttempt&&) noexcept;
        ~StartedAttempt();
        // Waits for git and gives the attempt, judged as a git command: by
        // the exit code and by every line of the error stream, never by the
        // output's text. Any code but 0 fails the run, unless it is the
        // request's answer code and git wrote nothing on its error stream
        // (the same codes also stand for real failures, which git explains
        // there). The shell notes codes of 10 and more on the output ("git
        // failed returncode 128"); a lower one is noted there in the same
        // words, so that the failure line names it. Published as the
        // request asked. Once only: a second call, or one on a run moved
        // from, gives a failure. With a sink, git's output is fed to it as
        // it comes.
        Attempt finish(AOS::Dos::OutputSink* sink = nullptr);
        // A run that has ended already: finish() gives the attempt as it
        // was judged, and publishes nothing.
        static StartedAttempt ended(Attempt attempt);

    private:
        friend class GitService;
        struct Run;
        explicit StartedAttempt(std::unique_ptr<Run> run);

        std::unique_ptr<Run> run_;
    };

    // The runner. A confined request whose drawer cannot be named to git
    // (its host path holds ":" and it cannot be held, Ceiling) runs no
    // git: the run fails with the reason.
    StartedAttempt start(const GitRequest& request) const;
    // start(request).finish()'s result.
    AOS::Dos::ExecutionResult run(const GitRequest& request) const;
    // run(requestIn(repository, line)), quiet or not, with an answer code.
    AOS::Dos::ExecutionResult run(const Repository& repository, const std::string& commandLine, bool quiet,
                                  int answerCode = noAnswerCode) const;
    // run(requestGlobal(line)), quiet or not, with an answer code.
    AOS::Dos::ExecutionResult runGlobal(const std::string& commandLine, bool quiet,
                                        int answerCode = noAnswerCode) const;

    // "RESULT>" and "ERROR>" blocks of the non-empty halves (debug only).
    void printResult(const AOS::Dos::ExecutionResult& result) const;
    // The result to the output log: 305 for a failure, 304 for error lines,
    // 303 for plain output unless quiet, the error stream as 304 or 302;
    // after a transfer that stalled, stalledRemoteLine as 304 (and
    // stalledPushLine after a push, StartedAttempt::finish).
    void publishResult(const AOS::Dos::ExecutionResult& result, bool quiet) const;
    // The command line (302), then printResult and publishResult.
    void publishAttempt(const Attempt& attempt, bool quiet) const;

    // version() and helpAll() in two halves, so that git can run while the
    // program does other work: the start shows nothing; the answer shows
    // the command line and its result as version() and helpAll() do.
    StartedAttempt startVersion() const;
    std::string versionOf(StartedAttempt started) const;
    StartedAttempt startHelpAll() const;
    std::vector<SubCommand> helpAllOf(StartedAttempt started) const;

    // --- runs ahead -----------------------------------------------------------
    //
    // A request may be started before an operation asks for it (the
    // start's questions, while the windows are built): start() hands the
    // run over to the first start of the very same request, which shows
    // its command line then, as if git had started at that moment. Any
    // other request that may change a repository (readsOnly() false) ends
    // every run not yet taken before it starts, so that no run ahead
    // answers for a state older than the asker would see.

    // Where runs ahead are kept (none: start() runs every request itself).
    void keepRunsAheadIn(AheadRuns* runs) { ahead = runs; }
    // Starts the request ahead, shown nowhere until it is taken.
    void startAhead(const GitRequest& request) const;
    // Whether the request only reads (git's version and help, status, log,
    // revisions, stashes and remotes listed, configuration values asked).
    static bool readsOnly(const GitRequest& request);

    // The requests of the operations that the first window asks (each
    // operation runs its own), for starting them ahead.
    static GitRequest remoteNamesRequest(const Repository& repository);
    static GitRequest statusRequest(const Repository& repository);
    // None for a date format that getLog refuses.
    static std::optional<GitRequest> logRequest(const Repository& repository, const std::string& dateFormat,
                                                unsigned int count, unsigned int skip);
    static GitRequest stashesCountRequest(const Repository& repository);
    static GitRequest stashListRequest(const Repository& repository);
    static GitRequest currentCommitRequest(const Repository& repository, bool shortForm);

    // Why a confined command found no repository in the drawer, when git
    // outside the drawer finds one above it (a drawer without .git inside
    // another repository); empty otherwise. Asked only once a command has
    // failed with git's "not a git repository".
    std::string outsideTopLevel(const Repository& repository, const AOS::Dos::ExecutionResult& failed) const;

    // The longest command line (as run) that carries file names itself;
    // longer lists go to git in a file in T:. A request with files has them
    // on the line, or past commandLineLimit in a file that git reads
    // (--pathspec-from-file, NUL-separated), removed once git has ended. The
    // shown line then names the file and how many names it holds. A list
    // file that cannot be written is refused at once (an error line), no
    // line is shown and the run fails.
    static constexpr std::size_t commandLineLimit = 8192;

    // Whether git, running the line, talks to a remote: its command (after
    // git's own options) is clone, fetch, ls-remote, pull or push, or one of
    // remote's and submodule's that reach one (remote add with -f,
    // submodule add), the line parted into words as the shell parts it. The
    // runner gives every such line the limits of transferSettings,
    // whichever operation runs it, and publishResult follows a stalled one
    // with stalledRemoteLine.
    static bool talksToRemote(const std::string& commandLine);
    // The settings that end a transfer whose remote stopped answering where
    // the shell's silence watch does not (RemoteSilenceLimit): ssh ends once
    // its peer misses its keep-alives for about silenceSeconds, unless the
    // user names an ssh of their own (UserTransferSettings::ssh). http(s)
    // gets no setting: the watch ends its helpers once nothing has moved for
    // silenceSeconds (a server's keep-alives move), unless the user sets a
    // low-speed limit of their own for curl.
    static std::string transferSettings(const UserTransferSettings& user);
    static constexpr int stallSeconds = 30;
    // stallSeconds, or the shorter time that a test gives in
    // testSilenceVariable.
    static int silenceSeconds();
    static constexpr const char* testSilenceVariable = "QUILLMERE_TEST_SILENCE_SECONDS";
    // The error line of a transfer that git ended because the remote
    // stopped answering.
    static const std::string stalledRemoteLine;
    // Its second line after a push: the remote may have taken what came
    // before it fell silent, which the program cannot know.
    static const std::string stalledPushLine;
    // Whether the shell's watch ended the run for a remote that sent
    // nothing for silenceSeconds: the shell says so itself. No text counts,
    // whatever git, a hook, a credential helper or the remote printed;
    // where curl (the user's own low-speed limit) or ssh ended a transfer,
    // their lines and git's say so.
    static bool isStalledTransfer(const AOS::Dos::ExecutionResult& result);
    // Whether git's command in the line is push.
    static bool isPush(const std::string& commandLine);

    // Writes the operation's signature line (debug only); first step of every
    // operation.
    void traceSignature(const char* signature) const;
    // Writes prefix, text and a line break (debug only): "LINE>" and the like.
    void trace(const std::string& prefix, const std::string& text) const;

    // A name, revision or address that would reach git as an option (it
    // begins with "-") is refused: nothing runs, the reason goes to the
    // output log as an error line (304) and the caller returns its empty
    // value. kind names the text in the message ("revision", "branch name").
    bool refuseOption(const std::string& kind, const std::string& text) const;
    // Publishes a refusal reason as an error line (304).
    void publishRefusal(const std::string& reason) const;

    // Each name as one shell argument: names with blanks or other special
    // characters enclosed in double quotes (escaped inside); order kept.
    static std::vector<std::string> quotePaths(const std::vector<std::string>& files);
    // The text that best describes a result (failure text, error line, or
    // error stream).
    static std::string resultMessage(const AOS::Dos::ExecutionResult& result);
    // A failed run's cause in one line: git's first "fatal:" or "error:" line,
    // else the first line of its error stream, else of the output (where
    // the shell and the runner note what kept the command from running).
    static std::string failureLine(const AOS::Dos::ExecutionResult& result);

    // No failure flag and no error-line flag set.
    static bool isClean(const AOS::Dos::ExecutionResult& result);
    // git's exit status says the command did what it was asked (no failure
    // flag). Error lines do not count: hooks that run once git has made the
    // change (post-commit, post-checkout, post-merge) write theirs to git's
    // error stream, and git's exit status does not depend on them. The
    // operations that change the repository or talk to a remote judge
    // their run by it, commit together with git's "[branch hash] subject".
    static bool isDone(const AOS::Dos::ExecutionResult& result);
    // Neither half carried any text.
    static bool isSilent(const AOS::Dos::ExecutionResult& result);

    // "fatal:" and "error:".
    static std::vector<std::string> errorPrefixes();

    // The command lines of getDiff (for the revision its option names) and of
    // getDiffTree for one file, before lineToRun: as shown, or (exact) as
    // run, the names as exact pathspecs.
    static std::string diffLine(const std::string& file, long unsigned int linesOfContext, bool wordDiff,
                                bool staged, const std::string& revision, bool exact = false);
    static std::string diffTreeLine(const std::string& file, const std::string& commitHash, bool wordDiff,
                                    bool exact = false);
    // getDiff, a line form's text fed to sink (when given) as git writes it.
    Diff diffFeeding(const Repository& repository, const std::string& file, long unsigned int linesOfContext,
                     bool wordDiff, bool staged, const std::string& option, DiffSink* sink) const;
    // The staged diff of a rename's or copy's new name together with its
    // source, so that git pairs the two.
    static std::string stagedPairLine(const std::string& file, const Parsers::StagedRename& source,
                                      long unsigned int linesOfContext, bool wordDiff, const std::string& revision,
                                      bool exact = false);

    // The line that the runner runs for a command line of the program's
    // environment: the settings that keep git's output independent of the
    // user's configuration added (none to git config, which would read
    // them as configuration). Names after "--" are literal, except where
    // they are exact pathspecs that carry their own magic.
    static std::string lineToRun(const std::string& commandLine, const std::string& settings = "",
                                 bool exactPaths = false);

    // The text with the user part ("user:secret@") of every address removed;
    // what the output log and the debug trace show.
    static std::string withoutUserInfo(const std::string& text);

private:
    // Not owned; shared by the copies of the service.
    AheadRuns* ahead = nullptr;
    // start() without looking at the runs ahead.
    StartedAttempt startHere(const GitRequest& request) const;

    // Judges a finished run (StartedAttempt::finish).
    static void judge(AOS::Dos::ExecutionResult& result, const std::vector<std::string>& prefixes, int answerCode);

    // Collects a parser's trace lines and writes them to the standard output
    // without user parts of addresses when it ends (also when the parser
    // throws).
    class ParseTrace {
    public:
        ParseTrace() = default;
        ParseTrace(const ParseTrace&) = delete;
        ParseTrace& operator=(const ParseTrace&) = delete;
        ~ParseTrace();
        std::ostream* stream() { return &buffer_; }

    private:
        std::ostringstream buffer_;
    };

    // Runs parse(trace stream or null): the stream only when debug is set.
    template <typename Parse>
    auto parseTraced(Parse&& parse) const
    {
        if (!debug) {
            return parse(static_cast<std::ostream*>(nullptr));
        }
        ParseTrace trace;
        return parse(trace.stream());
    }

    // Why the repository is refused when git's working tree is not its
    // drawer; empty otherwise.
    std::string elsewhereTopLevel(const Repository& repository) const;

    bool readBranches(std::vector<Branch>& list, const Repository& repository,
                      const BranchListMode& mode, bool withoutCurrent) const;
    // The files, and the other name of each staged rename that one of them
    // names (old or new).
    std::vector<std::string> withRenamePartners(const Repository& repository,
                                                const std::vector<std::string>& files) const;
    // The names git still knows, in the index or in the working tree (or,
    // inHead, in HEAD): a file staged or restored where a drawer of its name
    // had files takes them out of the index, as git does for names given
    // together, so a later command for such names would find nothing.
    std::vector<std::string> stillKnown(const Repository& repository, const std::vector<std::string>& names,
                                        bool inHead) const;
    // Unstages names of which none lies under another, in one command.
    bool restoreExactly(const Repository& repository, const std::vector<std::string>& names) const;
    // The staged rename or copy whose new name the file is, from git's
    // status; none when it is no such name or the status cannot be read.
    std::optional<Parsers::StagedRename> stagedSourceOf(const Repository& repository,
                                                        const std::string& file) const;
    // A line as run, with the limit the shell puts on a silent remote.
    struct TransferRun {
        std::string line;
        AOS::Dos::HostSilenceLimit silence;
    };
    // The line to run with transferSettings given to git when it talks to
    // a remote (the user's settings asked for in the drawer, with the run's
    // environment), and RemoteSilenceLimit's limit for it; any other line
    // unchanged, without a limit.
    static TransferRun withTransferLimits(const std::string& lineRun, const std::string& directory,
                                          const Ceiling* ceiling, const std::vector<std::string>& environment);
    // A git line started in the drawer: in the very drawer the ceiling
    // holds, where it holds one (null: by the drawer's name), whatever the
    // name leads to by the time git starts.
    static std::unique_ptr<AOS::Dos::BackgroundCommand> startedIn(const std::string& line, const std::string& drawer,
                                                                  const Ceiling* ceiling,
                                                                  const std::vector<std::string>& environment,
                                                                  const AOS::Dos::HostSilenceLimit& silence);
};

}  // namespace Git
