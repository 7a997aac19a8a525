/*
 * Pins down how EventBus delivers: to whom, in which order, and what happens when a handler
 * throws, publishes or subscribes in the middle of a delivery. Recorder implements the eight
 * handler interfaces and appends one line per call to a Log that the recorders of a test share, so
 * comparing that one vector checks recipients, arguments and the order across recorders together.
 * Tests that deliver events build their own EventBus, which keeps subscriptions from carrying over
 * to the next test. The expected lines hold event ids as numbers, so renumbering an id breaks
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/EventBus.hpp"
#include "Core/Repository.hpp"

namespace {

using Log = std::vector<std::string>;

// Records every call as "<name>:<kind>:<id>[:detail]" and can run an action
// inside its plain handler.
class Recorder final : public EventHandler,
                 public StringEventHandler,
                 public FileEventHandler,
                 public LogFileEventHandler,
                 public RepositoryEventHandler,
                 public BranchEventHandler,
                 public ChangesStatsEventHandler,
                 public CommitsStatsEventHandler {
public:
    // Keeps only a reference to the log, so the log has to outlive the recorder. The name tells
    // recorders apart in a shared log.
    Recorder(std::string name, Log& log) : name(std::move(name)), log(log) {}

    void onEvent(int id) override
    {
        // Recorded before the action runs: a throwing action still leaves this line, and whatever
        // the action logs itself comes after it.
        record("plain", id, "");
        if (onPlain)
            onPlain(id);
    }
    void onStringEvent(int id, const StringEventArgument& a) override { record("string", id, a.text); }
    void onFileEvent(int id, const GitFileEventArgument& a) override
    {
        // Flag and status appear as numbers: true and Modified for src/a.cpp give "src/a.cpp,1,2".
        record("file", id, a.path + "," + std::to_string(a.flag) + "," + std::to_string(a.status));
    }
    void onLogFileEvent(int id, const GitLogFileEventArgument& a) override
    {
        record("logfile", id, a.path + "," + std::to_string(a.status) + "," + a.commit);
    }
    // Reads the name through the argument's pointer, so the Repository must still be alive when
    // the event is delivered, not only when it is published.
    void onRepositoryEvent(int id, const RepositoryEventArgument& a) override { record("repository", id, a.repository->name); }
    void onBranchEvent(int id, const BranchEventArgument& a) override
    {
        record("branch", id, a.localBranch + "," + a.remoteBranch);
    }
    void onChangesStatsEvent(int id, const ChangesStatsEventArgument& a) override
    {
        record("changes", id, std::to_string(a.staged) + "," + std::to_string(a.unstaged));
    }
    void onCommitsStatsEvent(int id, const CommitsStatsEventArgument& a) override
    {
        record("commits", id, std::to_string(a.ahead) + "," + std::to_string(a.behind));
    }

    // Subscribes the recorder once for each of its eight interfaces. A bare this converts to all
    // eight bases equally well, so the cast says which kind is meant.
    void subscribeAll(EventBus& bus, int id)
    {
        bus.subscribe(id, static_cast<EventHandler*>(this));
        bus.subscribe(id, static_cast<StringEventHandler*>(this));
        bus.subscribe(id, static_cast<FileEventHandler*>(this));
        bus.subscribe(id, static_cast<LogFileEventHandler*>(this));
        bus.subscribe(id, static_cast<RepositoryEventHandler*>(this));
        bus.subscribe(id, static_cast<BranchEventHandler*>(this));
        bus.subscribe(id, static_cast<ChangesStatsEventHandler*>(this));
        bus.subscribe(id, static_cast<CommitsStatsEventHandler*>(this));
    }

    // Empty by default, and then onEvent only records. Tests set it to act in the middle of a
    // delivery and assign nullptr to switch the action off again.
    std::function<void(int)> onPlain;

private:
    // Leaves out the last colon when there is no detail, so an empty text gives "r:string:19" and
    // not "r:string:19:".
    void record(const char* kind, int id, const std::string& detail)
    {
        std::string line = name + ":" + kind + ":" + std::to_string(id);
        if (!detail.empty())
            line += ":" + detail;
        log.push_back(line);
    }

    std::string name;
    Log& log;
};

TEST(EventBus, PlainHandlersRunFirstThenTheArgumentsKindInSubscriptionOrder)
{
    EventBus bus;
    Log log;
    Recorder a("a", log), b("b", log);
    // Typed subscription before the plain ones: order per kind still holds.
    bus.subscribe(EventId::LogInfo, static_cast<StringEventHandler*>(&b));
    bus.subscribe(EventId::LogInfo, static_cast<EventHandler*>(&a));
    bus.subscribe(EventId::LogInfo, static_cast<StringEventHandler*>(&a));
    bus.subscribe(EventId::LogInfo, static_cast<EventHandler*>(&b));
    bus.subscribe(EventId::LogInfo, static_cast<EventHandler*>(&a));  // twice: called twice

    bus.publish(EventId::LogInfo, StringEventArgument("hello", true));

    // The plain subscriptions were made in the order a, b, a and the string ones in the order b,
    // a. The plain calls come first as a group, although b's string subscription is the oldest of
    // all.
    EXPECT_EQ(log, (Log{"a:plain:300", "b:plain:300", "a:plain:300", "b:string:300:hello", "a:string:300:hello"}));
}

TEST(EventBus, EachArgumentKindReachesOnlyItsOwnHandlersWithTheBusCopy)
{
    EventBus bus;
    Log log;
    Recorder r("r", log);
    // All kinds listen on the same id, so only the type of the argument can decide which handler
    // runs.
    r.subscribeAll(bus, 7);
    const Repository repository("repo", "work:repo", Repository::Kind::Git);

    bus.publish(7);
    bus.publish(7, StringEventArgument("text", false));
    // Temporaries: the caller's object is gone before any handler could keep it.
    bus.publish(7, GitFileEventArgument("src/a.cpp", true, Git::FileStatus::Modified));
    bus.publish(7, GitLogFileEventArgument("b.txt", Git::FileStatus::Added, "abc123"));
    bus.publish(7, RepositoryEventArgument(&repository));
    bus.publish(7, BranchEventArgument("main", "origin/main"));
    bus.publish(7, ChangesStatsEventArgument(2, 5));
    bus.publish(7, CommitsStatsEventArgument(1, 3));

    // The first publication has no argument and leaves one line; the seven others leave two, the
    // plain one before the typed one, which makes 15 lines for 8 publications.
    EXPECT_EQ(log, (Log{"r:plain:7",
                        "r:plain:7", "r:string:7:text",
                        "r:plain:7", "r:file:7:src/a.cpp,1,2",
                        "r:plain:7", "r:logfile:7:b.txt,1,abc123",
                        "r:plain:7", "r:repository:7:repo",
                        "r:plain:7", "r:branch:7:main,origin/main",
                        "r:plain:7", "r:changes:7:2,5",
                        "r:plain:7", "r:commits:7:1,3"}));
}

TEST(EventBus, ArgumentTypeNumbersThroughTheBase)
{
    const Repository repository("r", "p", Repository::Kind::Mock);
    const EventArgument plain;
    const StringEventArgument text("", true);
    // The status is passed as a bare ULONG here, where the delivery test passes a Git::FileStatus
    // value.
    const GitFileEventArgument file("f", false, ULONG{4});
    const GitLogFileEventArgument logFile("f", ULONG{1}, "c");
    const RepositoryEventArgument repo(&repository);
    const BranchEventArgument branch("", "");
    const ChangesStatsEventArgument changes(0, 0);
    const CommitsStatsEventArgument commits(0, 0);
    // The position in this list is the expected type number, from 0 for the base to 7 for the
    // commit counts, so entries cannot be reordered. Going through base pointers checks that
    // type() answers for the derived object.
    const std::vector<const EventArgument*> all = {&plain, &text, &file, &logFile, &repo, &branch, &changes, &commits};
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->type(), static_cast<int>(i));

    // A copy takes over the pointer and not the Repository behind it, so both arguments refer to
    // the same object.
    const RepositoryEventArgument copy(repo);
    EXPECT_EQ(copy.repository, &repository);
}

TEST(EventBus, PlainPublicationReachesOnlyPlainHandlersAndUnknownIdsNobody)
{
    EventBus bus;
    Log log;
    Recorder r("r", log);
    r.subscribeAll(bus, ReturnId::ViewStash);

    bus.publish(ReturnId::ViewStash);  // a return id travels like any event id
    // An id without subscribers is no error: the publication leaves no line and does not throw.
    bus.publish(12345);

    EXPECT_EQ(log, (Log{"r:plain:1045"}));
}

TEST(EventBus, EmptyStringEventIsDroppedOnlyWhenItAsksToBe)
{
    EventBus bus;
    Log log;
    Recorder r("r", log);
    r.subscribeAll(bus, EventId::LogOutput);
    r.subscribeAll(bus, EventId::RepositoryNameChanged);

    // The second constructor argument is the request to be dropped when the text is empty. The
    // same empty text with false is delivered further down.
    bus.publish(EventId::LogOutput, StringEventArgument("", true));
    EXPECT_TRUE(log.empty()) << "not even plain handlers hear a skipped event";

    bus.publish(EventId::RepositoryNameChanged, StringEventArgument("", false));
    bus.publish(EventId::LogOutput, StringEventArgument(" ", true));  // only length 0 counts as empty
    // RepositoryNameChanged is 19 and LogOutput is 303. The text of one blank counts as a detail,
    // hence the line that ends in a colon and a blank.
    EXPECT_EQ(log, (Log{"r:plain:19", "r:string:19", "r:plain:303", "r:string:303: "}));
}

TEST(EventBus, EventsPublishedDuringDeliveryFollowTheCurrentEventsHandlers)
{
    EventBus bus;
    Log log;
    Recorder first("first", log), second("second", log), later("later", log);
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(&first));
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(&second));
    // This handler stays silent in the expected log, because event 11 is published without an
    // argument.
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<StringEventHandler*>(&second));
    later.subscribeAll(bus, EventId::RepositoryNameChanged);
    later.subscribeAll(bus, EventId::Refresh);

    first.onPlain = [&](int) {
        // The argument is a temporary that is gone by the time the queued event is delivered, so
        // the bus has to hold a copy of its own.
        bus.publish(EventId::RepositoryNameChanged, StringEventArgument("repo", false));
        bus.publish(EventId::Refresh);
        bus.publish(EventId::RepositoryNameChanged, StringEventArgument("again", false));
        log.push_back("first returns");
    };
    bus.publish(EventId::CurrentRepositoryChanged);

    // The inner publications are queued, not delivered on the spot: "first returns" comes before
    // any of their lines, and second still gets event 11 ahead of them. The queue is first in,
    // first out, so 19 with "repo", 1 and 19 with "again" keep the order in which they were
    // published.
    EXPECT_EQ(log, (Log{"first:plain:11", "first returns", "second:plain:11", "later:plain:19",
                        "later:string:19:repo", "later:plain:1", "later:plain:19", "later:string:19:again"}));
}

TEST(EventBus, HandlerFailureIsReportedAndDeliveryGoesOn)
{
    struct Case {
        std::function<void()> failure;
        std::string text;
    };
    // One row for each way a failure is worded. std::out_of_range is a std::exception but not a
    // std::runtime_error, so it gets the other prefix; a thrown int carries no text and gets a
    // fixed one.
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("boom"); }, "Runtime exception: boom"},
        {[] { throw std::out_of_range("index 9"); }, "Exception: index 9"},
        {[] { throw 42; }, "Unknown exception (...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EventBus bus;
        Log log;
        Recorder thrower("thrower", log), later("later", log), other("other", log), output("log", log);
        thrower.subscribeAll(bus, EventId::Refresh);
        later.subscribeAll(bus, EventId::Refresh);
        other.subscribeAll(bus, EventId::Committed);
        // Only a string handler listens to LogError, so the report adds exactly one line. It comes
        // last because Committed was already queued when the handler threw.
        bus.subscribe(EventId::LogError, static_cast<StringEventHandler*>(&output));
        thrower.onPlain = [&](int) {
            bus.publish(EventId::Committed);  // queued behind the failing event
            c.failure();
            log.push_back("not reached");
        };

        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(bus.publish(EventId::Refresh));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "EventBus: a handler of event 1\n" + c.text + "\n");
        // The event's later handlers, the queued event and the report line.
        EXPECT_EQ(log, (Log{"thrower:plain:1", "later:plain:1", "other:plain:10", "log:string:301:" + c.text}));

        // Second round with the action off. If the exception had left the bus believing that a
        // delivery was still going on, this publication would only be queued and the log would
        // stay empty.
        log.clear();
        thrower.onPlain = nullptr;
        bus.publish(EventId::Refresh);
        EXPECT_EQ(log, (Log{"thrower:plain:1", "later:plain:1"}));
    }
}

TEST(EventBus, FailureWhileDeliveringAnOutputLogLineGoesToTheStreamOnly)
{
    EventBus bus;
    Log log;
    Recorder output("log", log), after("after", log);
    output.subscribeAll(bus, EventId::LogError);
    after.subscribeAll(bus, EventId::LogError);
    // Throws for each LogError event. A failure reported as another LogError would meet this same
    // handler and fail again, without end, so for this event the stream has to be the only place
    // for the report.
    output.onPlain = [](int) { throw std::runtime_error("log window gone"); };

    testing::internal::CaptureStderr();
    bus.publish(EventId::LogError, StringEventArgument("first", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "EventBus: a handler of event 301\nRuntime exception: log window gone\n");
    // No report line fed back into the log; the other handlers still ran.
    EXPECT_EQ(log, (Log{"log:plain:301", "after:plain:301", "log:string:301:first", "after:string:301:first"}));

    log.clear();
    output.onPlain = nullptr;
    bus.publish(EventId::LogError, StringEventArgument("second", true));
    // Two recorders with a plain and a string line each make 4, so the handler that failed before
    // is still subscribed.
    EXPECT_EQ(log.size(), 4u);
}

TEST(EventBus, SubscribingDuringDeliveryDoesNotDisturbIt)
{
    EventBus bus;
    Log log;
    // The recorders are held by pointer so that they keep their addresses while this vector grows;
    // the bus is given those addresses.
    std::vector<std::unique_ptr<Recorder>> added;
    Recorder r("r", log), tail("tail", log);
    bus.subscribe(EventId::AppStarted, static_cast<EventHandler*>(&r));
    bus.subscribe(EventId::AppStarted, static_cast<EventHandler*>(&tail));
    r.onPlain = [&](int) {
        // Enough subscriptions to make the handler list grow its storage.
        for (int i = 0; i < 32; ++i) {
            added.push_back(std::make_unique<Recorder>("new", log));
            bus.subscribe(EventId::AppStarted, static_cast<EventHandler*>(added.back().get()));
        }
    };
    bus.publish(EventId::AppStarted);
    // The 32 handlers added during the event do not hear that event, and tail, which was
    // subscribed before it, is still called.
    EXPECT_EQ(log, (Log{"r:plain:0", "tail:plain:0"}));

    // Without this the next publication would subscribe another 32 recorders.
    r.onPlain = nullptr;
    log.clear();
    bus.publish(EventId::AppStarted);
    // The 2 first handlers and the 32 added ones: 34 lines.
    EXPECT_EQ(log.size(), 34u);
}

TEST(EventBus, InstanceIsOneBus)
{
    EXPECT_EQ(&EventBus::instance(), &EventBus::instance());
}

}  // namespace
