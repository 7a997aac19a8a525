/*
 * Checks how the ignore dialog turns file names into lines of the current repository's .gitignore,
 * what it reports and when it closes. Several tests go through ignore(), which opens the dialog
 * with the names and clicks the action button; the file is then read back from the work tree.
 * IgnoreEvents gathers log lines and refreshes in one list, so their order can be compared too. A
 * successful update leaves "300:.gitignore updated" and then "refresh", a refused one a single 301
 * line and no refresh.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Components/Windows/IgnoreFilesWindow.hpp"
#include "WindowsFixture.hpp"

namespace {

// Records the output-log lines and refreshes in publishing order.
class IgnoreEvents : public EventHandler, public StringEventHandler {
public:
    // One recorder serves the whole process. Subscribing again for each test would record an event
    // several times over, and a recorder with a test's lifetime would leave the bus a dangling
    // pointer.
    static IgnoreEvents& instance()
    {
        // The lambda runs only on the first call, so the three subscriptions are made once.
        static IgnoreEvents* events = [] {
            static IgnoreEvents recorder;
            // The class has two handler bases, and the cast names the one through which this event
            // is to arrive.
            EventBus::instance().subscribe(EventId::Refresh, static_cast<EventHandler*>(&recorder));
            EventBus::instance().subscribe(EventId::LogInfo, static_cast<StringEventHandler*>(&recorder));
            EventBus::instance().subscribe(EventId::LogError, static_cast<StringEventHandler*>(&recorder));
            return &recorder;
        }();
        return *events;
    }
    void onEvent(int eventId) override
    {
        if (eventId == EventId::Refresh) {
            seen.push_back("refresh");
        }
    }
    void onStringEvent(int eventId, const StringEventArgument& argument) override
    {
        // Keeps the id in front of the text, as in "300:.gitignore updated", so one comparison
        // covers both.
        seen.push_back(std::to_string(eventId) + ":" + argument.text);
    }
    // Outlives the single test, so whoever compares the whole list must have cleared it first.
    std::vector<std::string> seen;
};

class IgnoreFiles : public WindowsFixture<Components::IgnoreFilesWindow> {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // Drops what earlier tests left behind. It comes before the next two calls, so an event
        // logged by them would show up in the tests' lists.
        IgnoreEvents::instance().seen.clear();
        makeCurrent();
        showDialog();
    }

    // A failed ASSERT in here returns from this helper only; the calling test carries on with its
    // own checks.
    void ignore(const std::vector<std::string>& items)
    {
        dialog().open(items);
        ASSERT_TRUE(isOpen());
        ASSERT_TRUE(driver.click(dialog().actionButton().object()));
    }

    const std::vector<std::string>& seen() { return IgnoreEvents::instance().seen; }
};

TEST_F(IgnoreFiles, ShowsTheItemsSortedAndAppendsThemInTheGivenOrder)
{
    git.write(".gitignore", "*.o\n");
    // Given unsorted on purpose: the list shows the names sorted, while the file receives them in
    // this order.
    dialog().open({"b.txt", "a.txt", "dir/c d.txt"});
    EXPECT_EQ(plainRows(dialog().itemList()), (std::vector<std::string>{"a.txt", "b.txt", "dir/c d.txt"}));
    EXPECT_EQ(dialog().root().getTitle(), "Ignore File (add to .gitignore)...");
    ASSERT_TRUE(driver.click(dialog().actionButton().object()));
    // The leading slash ties each line to the repository's root, so a file of the same name in a
    // drawer below is not matched.
    EXPECT_EQ(git.read(".gitignore"), "*.o\n/b.txt\n/a.txt\n/dir/c d.txt\n");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(seen(), (std::vector<std::string>{"300:.gitignore updated", "refresh"}));
}

TEST_F(IgnoreFiles, AppendsToWhatTheFileHolds)
{
    struct Case {
        std::string before;
        std::vector<std::string> items;
        std::string after;
    };
    const std::vector<Case> cases{
        {"*.o", {"x.txt"}, "*.o\n/x.txt\n"},                 // no final line feed: one first
        {"", {"x.txt", "y.txt"}, "/x.txt\n/y.txt\n"},        // an empty file just receives them
        {"*.o\n", {"   ", "", "z.txt"}, "*.o\n/z.txt\n"},    // blank items add nothing
        {"/x.txt\n", {"x.txt"}, "/x.txt\n/x.txt\n"},         // no duplicate check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Rewritten for each case, since the dialog appends and would otherwise build on the
        // result of the case before.
        git.write(".gitignore", c.before);
        ignore(c.items);
        EXPECT_EQ(git.read(".gitignore"), c.after);
        EXPECT_FALSE(isOpen());
    }
}

// Each name is ignored as exactly its path: git reads none of them as a
// pattern, a comment or a negation, and no look-alike file is ignored.
TEST_F(IgnoreFiles, EachNameIgnoresExactlyItsPath)
{
    // Written raw, git would take '#' as a comment, '!' as a negation, '*', '?' and "[ab]" as
    // patterns and the backslash as an escape, and would drop the trailing blank. The last two
    // names test the tie to the path.
    const std::vector<std::string> hostile{"#draft.txt", "!bang.txt", "star*.txt", "q?.txt",  "[ab].txt",
                                           "back\\slash", "trail ",    "sub/x.txt", "top.txt"};
    // Files that a careless line would catch: "star*.txt" would match starZZ.txt, "[ab].txt" would
    // match a.txt, and "top.txt" without a leading slash would match sub/top.txt.
    const std::vector<std::string> others{"starZZ.txt", "qZ.txt", "a.txt",     "b.txt",      "backslash",
                                          "trail",      "x.txt",  "sub/top.txt", "draft.txt", "bang.txt"};
    git.write(".gitignore", "");
    for (const std::string& name : hostile) {
        git.write(name, "h\n");
    }
    for (const std::string& name : others) {
        git.write(name, "o\n");
    }
    ignore(hostile);
    // Nine names in one go still give one log line and one refresh.
    EXPECT_EQ(seen(), (std::vector<std::string>{"300:.gitignore updated", "refresh"}));
    const auto ignored = [&](const std::string& name) {
        // check-ignore exits with 0 when the path is ignored. The "--" keeps a name from being
        // read as an option, and "--no-index" leaves the index out of the answer.
        return git.gitRun({"check-ignore", "-q", "--no-index", "--", name}).code == 0;
    };
    for (const std::string& name : hostile) {
        EXPECT_TRUE(ignored(name)) << name << "\n" << git.read(".gitignore");
    }
    for (const std::string& name : others) {
        EXPECT_FALSE(ignored(name)) << name << "\n" << git.read(".gitignore");
    }
}

TEST_F(IgnoreFiles, WithoutAGitignoreItLogsTheFailureAndCreatesNoFile)
{
    // This test writes no .gitignore beforehand, and the update must not make up for that by
    // creating one.
    ignore({"a.txt"});
    EXPECT_FALSE(git.exists(".gitignore"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(seen(), std::vector<std::string>{"301:.gitignore update failed! the repository has no .gitignore"});
}

// A .gitignore that is not a plain file of the repository is never read
// nor written (a link may lead to any file of the user's, a device never
// ends, a FIFO blocks); a name like it in another case is another file.
TEST_F(IgnoreFiles, OnlyAPlainGitIgnoreOfItsOwnIsAppendedTo)
{
    namespace fs = std::filesystem;
    // A file beside the repository that the "link" case points at; its contents must survive every
    // case.
    const std::string outside = git.hostPath("bashrc");
    // The messages name the platform's path, whereas the cases create their files at the host's
    // path.
    const std::string path = git.platformPath("repo") + "/.gitignore";
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;  // on the host path of .gitignore
        std::string reason;                            // after ".gitignore update failed!"
    };
    // The limit is 4 * 1024 * 1024 = 4194304 bytes, and the "too large" file is one byte longer.
    const std::vector<Case> cases{
        {"look-alike", [&](const std::string&) { git.write(".GITIGNORE", "*.o\n"); },
         " the repository has no .gitignore"},
        {"link", [&](const std::string& at) { fs::create_symlink(outside, at); },
         " " + path + " is a symbolic link: it is neither read nor written"},
        {"link to a device", [](const std::string& at) { fs::create_symlink("/dev/zero", at); },
         " " + path + " is a symbolic link: it is neither read nor written"},
        {"fifo", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         " " + path + " is not a plain file: it is neither read nor written"},
        {"drawer", [](const std::string& at) { fs::create_directory(at); },
         " " + path + " is not a plain file: it is neither read nor written"},
        {"too large", [](const std::string& at) { std::ofstream(at) << std::string(4 * 1024 * 1024 + 1, 'x'); },
         " " + path + " is larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(outside) << "alias ll='ls -l'\n";
        const std::string at = git.repoPath(".gitignore");
        c.make(at);
        // SetUp() clears only once per test, but each case compares the whole list.
        IgnoreEvents::instance().seen.clear();
        ignore({"a.txt"});
        EXPECT_EQ(seen(), std::vector<std::string>{"301:.gitignore update failed!" + c.reason});
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alias ll='ls -l'\n");
        if (c.name == "look-alike") {
            EXPECT_EQ(git.read(".GITIGNORE"), "*.o\n");
            // symlink_status looks at the name itself without following a link, so even a dangling
            // link would count as present.
            EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
            // Has to go before the next case, which would otherwise start with both spellings in
            // place.
            fs::remove(git.repoPath(".GITIGNORE"));
        }
        // Removes a link without touching its target, takes a drawer as well, and does nothing
        // when the file is absent, as after "look-alike".
        fs::remove_all(at);
    }
}

// Leaves the dialog in both harmless ways, by the cancel button and by the close gadget; neither
// may write or log anything.
TEST_F(IgnoreFiles, EveryOpeningReplacesTheItemsAndCancelChangesNothing)
{
    git.write(".gitignore", "");
    dialog().open({"one.txt", "two.txt"});
    ASSERT_TRUE(driver.click(dialog().cancelButton().object()));
    EXPECT_FALSE(isOpen());
    dialog().open({"three.txt"});
    EXPECT_EQ(plainRows(dialog().itemList()), std::vector<std::string>{"three.txt"});
    // The dialog's own items are checked besides the visible rows, as names left from the first
    // opening could otherwise go unnoticed.
    EXPECT_EQ(dialog().items(), std::vector<std::string>{"three.txt"});
    ASSERT_TRUE(driver.closeWindow(dialog().object()));
    EXPECT_EQ(git.read(".gitignore"), "");
    EXPECT_TRUE(seen().empty());
}

TEST_F(IgnoreFiles, WithoutACurrentRepositoryTheWindowStaysOpenAndNothingIsWritten)
{
    git.write(".gitignore", "");
    // SetUp() has made the repository current, so the test takes that back before opening the
    // dialog.
    RepositoryManagerCore::instance().setCurrent(nullptr);
    dialog().open({"a.txt"});
    // The capture encloses only the click, and is ended before the checks so that their own output
    // is not swallowed.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver.click(dialog().actionButton().object()));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("no current repository"), std::string::npos) << logged;
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(git.read(".gitignore"), "");
    // The button's hook reports the failure: the output log gets its error
    // line, and neither the update's own lines nor a refresh follow.
    ASSERT_EQ(seen().size(), 1u);
    // The text holds the signature of the throwing method, so changing how getCurrent() is
    // declared changes this line too.
    EXPECT_EQ(seen().front(), "301:Runtime exception: const Repository& RepositoryManagerCore::getCurrent() const"
                              " no current repository");
}

}  // namespace
