#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <standin/clipboard.h>

#include "AOS/SafeFormat.hpp"
#include "Components/Diff/ActionFileButton.hpp"
#include "Components/Diff/ActionLogFileButton.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/Text.hpp"
#include "DiffFixture.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using Components::ActionFileButton;
using Git::FileStatus;

// The failure line of an ignore where the repository has no .gitignore.
const std::string NoGitIgnore = ".gitignore update failed! the repository has no .gitignore";

// The two buttons beside their path label, over a throw-away repository.
class ActionButtons : public DiffFixture {
protected:
    void SetUp() override
    {
        DiffFixture::SetUp();
        git.commitFiles({{"f.txt", "f\n"}, {"g.txt", "g\n"}}, "base");
        makeCurrent();
        show({label.object(), button.object(), logButton.object()});
        standin::clipboard::reset();
    }

    void setFile(const std::string& path, FileStatus status, bool staged, bool binary)
    {
        label.setContents(path);
        shownPath = path;
        button.setFileState(status, staged, binary);
    }

    // The menu as it pops up, closed without a choice.
    std::vector<sim::PopupItem> menu(Object* which)
    {
        driver.answerPopupNone();
        EXPECT_TRUE(driver.click(which));
        return inspector.popups().back().items;
    }
    static const sim::PopupItem* item(const std::vector<sim::PopupItem>& items, ULONG id)
    {
        for (const auto& entry : items) {
            if (!entry.separator && entry.userData == id) {
                return &entry;
            }
        }
        return nullptr;
    }
    void choose(ULONG id)
    {
        driver.answerPopup(id);
        ASSERT_TRUE(driver.click(button.object()));
    }
    std::string clip() const { return standin::clipboard::clipText().value_or("<none>"); }

    MUI::Text label{MUI::TextBuilder().object()};
    std::string shownPath;
    ActionFileButton button{shownPath};
    Components::ActionLogFileButton logButton{shownPath};
};

TEST_F(ActionButtons, FileStateEnablesTheItems)
{
    struct Case {
        std::string name;
        FileStatus status;
        bool staged;
        bool binary;
        bool edit, view, stage, unstage;
    };
    const std::vector<Case> cases{
        {"deleted", FileStatus::Deleted, false, false, false, false, true, false},
        {"binary", FileStatus::Modified, false, true, false, true, true, false},
        {"staged", FileStatus::Modified, true, false, true, true, false, true},
        {"unstaged", FileStatus::Modified, false, false, true, true, true, false},
        {"cleared", FileStatus::None, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFile("f.txt", c.status, c.staged, c.binary);
        const auto items = menu(button.object());
        EXPECT_EQ(item(items, ActionFileButton::Edit)->enabled, c.edit);
        EXPECT_EQ(item(items, ActionFileButton::View)->enabled, c.view);
        EXPECT_EQ(item(items, ActionFileButton::Stage)->enabled, c.stage);
        EXPECT_EQ(item(items, ActionFileButton::Unstage)->enabled, c.unstage);
        EXPECT_FALSE(item(items, ActionFileButton::CreatePatch)->enabled);
    }
}

TEST_F(ActionButtons, ExtensionItemFollowsThePath)
{
    struct Case {
        std::string path;
        std::string extension;
    };
    const std::vector<Case> cases{{"src/main.cpp", "cpp"}, {"Makefile", ""},     {"notes.markdown", ""},
                                  {"a.", ""},              {"archive.tar.gz", "gz"}, {"a.b/c", "b/c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setFile(c.path, FileStatus::Modified, false, false);
        const auto items = menu(button.object());
        const auto* extension = item(items, ActionFileButton::IgnoreAllWithExtension);
        if (c.extension.empty()) {
            EXPECT_EQ(extension, nullptr);
            continue;
        }
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->title, safeFormat(Text::Labels[83], c.extension));
        // Directly after "Ignore File".
        EXPECT_EQ((extension - 1)->userData, ActionFileButton::IgnoreFile);
    }

    // With, without, with again: the item once.
    setFile("src/main.cpp", FileStatus::Modified, false, false);
    setFile("Makefile", FileStatus::Modified, false, false);
    setFile("src/main.cpp", FileStatus::Modified, false, false);
    std::size_t count = 0;
    for (const auto& entry : menu(button.object())) {
        count += entry.userData == ActionFileButton::IgnoreAllWithExtension ? 1 : 0;
    }
    EXPECT_EQ(count, 1u);
}

TEST_F(ActionButtons, CopiesTheNameAndThePaths)
{
    setFile("README", FileStatus::Modified, false, false);
    choose(ActionFileButton::CopyFileName);
    EXPECT_EQ(clip(), "README");

    setFile("docs/guide/intro.txt", FileStatus::Modified, false, false);
    choose(ActionFileButton::CopyFileName);
    EXPECT_EQ(clip(), "intro.txt");
    choose(ActionFileButton::CopyRelativeFilePath);
    EXPECT_EQ(clip(), "docs/guide/intro.txt");

    useRepository("slash", git.platformPath("other") + "/");
    choose(ActionFileButton::CopyFullFilePath);
    EXPECT_EQ(clip(), git.platformPath("other") + "/docs/guide/intro.txt");

    // The history's button copies the same, and offers nothing else.
    ASSERT_TRUE((driver.answerPopup(Components::ActionLogFileButton::CopyFileName), driver.click(logButton.object())));
    EXPECT_EQ(clip(), "intro.txt");
    std::vector<ULONG> offered;
    for (const auto& entry : menu(logButton.object())) {
        if (!entry.separator && entry.enabled) {
            offered.push_back(entry.userData);
        }
    }
    EXPECT_EQ(offered, (std::vector<ULONG>{1, 2, 3}));
}

TEST_F(ActionButtons, IgnoreAppendsToAnExistingGitIgnoreOnly)
{
    setFile("src/main.cpp", FileStatus::Untracked, false, false);

    // No .gitignore: the failure line with its reason, and no file made.
    choose(ActionFileButton::IgnoreFile);
    EXPECT_FALSE(git.exists(".gitignore"));
    EXPECT_EQ(events.details(EventId::LogError), (std::vector<std::string>{NoGitIgnore}));
    EXPECT_EQ(refreshes(), 0u);

    git.write(".gitignore", "");
    choose(ActionFileButton::IgnoreFile);
    EXPECT_EQ(git.read(".gitignore"), "/src/main.cpp\n");
    EXPECT_EQ(events.details(EventId::LogInfo).back(), Text::Messages[66]);
    EXPECT_EQ(refreshes(), 1u);

    git.write(".gitignore", "build");
    choose(ActionFileButton::IgnoreAllWithExtension);
    EXPECT_EQ(git.read(".gitignore"), "build\n*.cpp\n");
}

// An extension is one pattern, exactly: one holding a line break is refused
// as the path form refuses it, a blank at its end stays escaped.
TEST_F(ActionButtons, AnExtensionIsIgnoredExactlyOrRefused)
{
    struct Case {
        std::string path;
        std::string written;  // empty: refused
    };
    const std::vector<Case> cases{
        {"x.\nsrc", ""},
        {"x.\rsrc", ""},
        {"x.ab ", "*.ab\\ \n"},
        {"x.c  ", "*.c\\ \\ \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        git.write(".gitignore", "");
        events.clear();
        setFile(c.path, FileStatus::Untracked, false, false);
        ASSERT_FALSE(button.getExtension().empty());
        choose(ActionFileButton::IgnoreAllWithExtension);
        EXPECT_EQ(git.read(".gitignore"), c.written);
        if (c.written.empty()) {
            EXPECT_EQ(events.details(EventId::LogError),
                      (std::vector<std::string>{Text::Errors[9] + " a .gitignore pattern cannot hold a line break"}));
            EXPECT_EQ(refreshes(), 0u);
            continue;
        }
        // git ignores the file of that extension, and not the one without the blank.
        const std::string name = "y." + button.getExtension();
        git.write(name, "y\n");
        git.write("y.ab", "y\n");
        EXPECT_EQ(git.gitRun({"check-ignore", "-q", "--no-index", "--", name}).code, 0) << git.read(".gitignore");
        EXPECT_NE(git.gitRun({"check-ignore", "-q", "--no-index", "--", "y.ab"}).code, 0) << git.read(".gitignore");
        std::filesystem::remove(git.repoPath(name));
    }
}

// Only the repository's own ".gitignore", as a plain file: never a file
// named like it in another case, never what a link leads to.
TEST_F(ActionButtons, IgnoreUsesOnlyThePlainGitIgnoreItself)
{
    setFile("src/main.cpp", FileStatus::Untracked, false, false);
    git.commitFiles({{".GITIGNORE", "*.o\n"}}, "look-alike");
    choose(ActionFileButton::IgnoreFile);
    choose(ActionFileButton::IgnoreAllWithExtension);
    EXPECT_EQ(git.read(".GITIGNORE"), "*.o\n");
    EXPECT_FALSE(git.exists(".gitignore"));
    EXPECT_EQ(events.details(EventId::LogError), (std::vector<std::string>{NoGitIgnore, NoGitIgnore}));

    const std::string outside = git.hostPath("bashrc");
    std::ofstream(outside) << "alias ll='ls -l'\n";
    std::filesystem::create_symlink(outside, git.repoPath(".gitignore"));
    events.clear();
    choose(ActionFileButton::IgnoreFile);
    choose(ActionFileButton::IgnoreAllWithExtension);
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alias ll='ls -l'\n");
    const std::string refused = Text::Errors[9] + " " + git.platformPath("repo") +
                                "/.gitignore is a symbolic link: it is neither read nor written";
    EXPECT_EQ(events.details(EventId::LogError), (std::vector<std::string>{refused, refused}));
    EXPECT_EQ(refreshes(), 0u);
}

TEST_F(ActionButtons, StageUnstageAndStash)
{
    git.write("f.txt", "changed\n");
    setFile("f.txt", FileStatus::Modified, false, false);
    choose(ActionFileButton::Stage);
    EXPECT_EQ(git.git({"status", "--porcelain"}), "M  f.txt\n");

    setFile("f.txt", FileStatus::Modified, true, false);
    choose(ActionFileButton::Unstage);
    EXPECT_EQ(git.git({"status", "--porcelain"}), " M f.txt\n");
    EXPECT_EQ(refreshes(), 2u);

    choose(ActionFileButton::Stash);
    std::vector<std::string> shown;
    for (const auto& row : inspector.rows(WindowRegistry::instance().stash.getFileList().object())) {
        shown.push_back(row.front());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f.txt"}));
    EXPECT_EQ(inspector.get(WindowRegistry::instance().stash.root().object(), MUIA_Window_Open), 1u);
}

TEST_F(ActionButtons, DiscardFollowsTheStatus)
{
    struct Case {
        std::string path;
        FileStatus status;
        bool staged;
        LONG answer;
        std::string after;  // the path's porcelain status afterwards
        bool onDisk;
    };
    git.commitFiles({{"m.txt", "m\n"}, {"k.txt", "k\n"}, {"c.txt", "c\n"}, {"x.txt", "x\n"}, {"t.txt", "t\n"}},
                    "more");
    for (const std::string path : {"m.txt", "k.txt", "c.txt", "x.txt", "t.txt", "u.txt", "a.txt", "n.txt"}) {
        git.write(path, "changed\n");
    }
    git.git({"add", "a.txt", "n.txt"});
    git.write("n.txt", "changed again\n");
    const std::vector<Case> cases{
        {"m.txt", FileStatus::Modified, false, 1, "", true},
        {"k.txt", FileStatus::Modified, false, 0, " M k.txt\n", true},
        {"u.txt", FileStatus::Untracked, false, 1, "", false},
        {"a.txt", FileStatus::Added, true, 1, "?? a.txt\n", true},
        {"n.txt", FileStatus::Modified, false, 1, "?? n.txt\n", true},
        {"c.txt", FileStatus::Copied, false, 1, " M c.txt\n", true},
        {"x.txt", FileStatus::Unmerged, false, 1, " M x.txt\n", true},
        {"t.txt", FileStatus::TypeChanged, false, 1, " M t.txt\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setFile(c.path, c.status, c.staged, false);
        const std::size_t asked = inspector.requesters().size();
        events.clear();
        driver.answerRequester(c.answer);
        choose(ActionFileButton::Discard);

        const bool untracked = c.status == FileStatus::Untracked;
        const bool silent = c.status == FileStatus::Copied || c.status == FileStatus::Unmerged ||
                            c.status == FileStatus::TypeChanged;
        EXPECT_EQ(inspector.requesters().size(), asked + (silent ? 0 : 1));
        if (!silent) {
            const auto& requester = inspector.requesters().back();
            EXPECT_EQ(requester.title, Text::Labels[84]);
            EXPECT_EQ(requester.body, safeFormat(Text::Messages[untracked ? 18 : 17], c.path));
        }
        if (untracked) {
            EXPECT_EQ(events.details(EventId::LogInfo).back(), "dos.library::DeleteFile(u.txt)");
        }
        EXPECT_EQ(refreshes(), (silent || c.answer == 0) ? 0u : 1u);
        EXPECT_EQ(git.git({"status", "--porcelain", "--", c.path}), c.after);
        EXPECT_EQ(git.exists(c.path), c.onDisk);
    }
    // Unstaged, the new files keep their contents.
    EXPECT_EQ(git.read("n.txt"), "changed again\n");
}

// The file's own Discard never destroys untracked content standing in the
// path's place (a drawer of files where a file was, the edited file of a
// path staged as deleted): the path is left and named. A staged rename is
// undone whole: the old path back from HEAD, the new file untracked.
TEST_F(ActionButtons, DiscardKeepsUntrackedContentInThePlaceAndUndoesARename)
{
    git.commitFiles({{"d", "d\n"}}, "drawer");
    git.remove("d");
    git.write("d/x", "precious\n");
    git.git({"rm", "-q", "--cached", "f.txt"});
    git.write("f.txt", "precious\n");
    git.git({"mv", "g.txt", "n.txt"});
    struct Case {
        std::string path;
        FileStatus status;
        bool staged;
        bool left;
    };
    const std::vector<Case> cases{
        {"d", FileStatus::Deleted, false, true},
        {"f.txt", FileStatus::Deleted, true, true},
        {"n.txt", FileStatus::Renamed, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setFile(c.path, c.status, c.staged, false);
        events.clear();
        driver.answerRequester(1);
        choose(ActionFileButton::Discard);
        EXPECT_EQ(events.details(EventId::LogInfo),
                  c.left ? std::vector<std::string>{"Left in place (untracked files in the way): " + c.path}
                         : std::vector<std::string>{});
        EXPECT_EQ(refreshes(), 1u);
    }
    EXPECT_EQ(git.read("d/x"), "precious\n");
    EXPECT_EQ(git.read("f.txt"), "precious\n");
    EXPECT_EQ(git.read("g.txt"), "g\n");
    EXPECT_EQ(git.git({"status", "--porcelain"}), " D d\nD  f.txt\n?? f.txt\n?? n.txt\n");
}

// A row read before its file went: Discard's Delete never reaches a file
// whose name only looks like it (another case, the UTF-8 form of a Latin-1
// name, a drawer of another case): it fails with an error line that the file
// is gone, and the look-alike keeps its uncommitted work.
TEST_F(ActionButtons, DiscardOfAStaleRowTouchesNothing)
{
    struct Case {
        std::string tracked;  // a tracked file with an uncommitted line
        std::string stale;    // the untracked row, gone from the disk
    };
    const std::vector<Case> cases{{"A.txt", "a.txt"}, {"caf\xc3\xa9.txt", "caf\xe9.txt"}, {"sub/n.txt", "Sub/n.txt"}};
    for (const Case& c : cases) {
        git.commitFiles({{c.tracked, "committed\n"}}, "add " + c.tracked);
        git.write(c.tracked, "committed\nuncommitted\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stale);
        git.write(c.stale, "untracked\n");
        setFile(c.stale, FileStatus::Untracked, false, false);
        std::filesystem::remove_all(git.repoPath(c.stale.substr(0, c.stale.find('/'))));
        events.clear();
        driver.answerRequester(1);
        choose(ActionFileButton::Discard);

        EXPECT_TRUE(events.details(EventId::LogInfo).empty());
        ASSERT_EQ(events.details(EventId::LogError).size(), 1u);
        EXPECT_EQ(events.details(EventId::LogError).front(),
                  "dos.library::DeleteFile(" + c.stale +
                      ") failed: object not found. The file is gone: Refresh shows the files as they are now.");
        EXPECT_EQ(git.read(c.tracked), "committed\nuncommitted\n");
    }
}

// A drawer that cannot be deleted (a nested repository is not empty): the
// error line gives the platform's reason, and no info line says it was done.
TEST_F(ActionButtons, AFailedDeleteIsAnErrorLineWithTheReason)
{
    git.git({"init", "-q", "nested"});
    git.write("nested/kept.txt", "kept\n");
    setFile("nested/", FileStatus::Untracked, false, false);
    events.clear();
    driver.answerRequester(1);
    choose(ActionFileButton::Discard);
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    ASSERT_EQ(events.details(EventId::LogError).size(), 1u);
    EXPECT_EQ(events.details(EventId::LogError).front(), "dos.library::DeleteFile(nested/) failed: directory not empty.");
    EXPECT_EQ(git.read("nested/kept.txt"), "kept\n");
}

// Host programs on the PATH as the editor and the viewer, each writing its
// argument count, its arguments and its drawer to a record file.
class RecordingPrograms {
public:
    RecordingPrograms() : oldPath(getenv("PATH"))
    {
        const std::string script = "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                   "done; pwd; } > \"" + record() + ".tmp\"\nmv \"" + record() + ".tmp\" \"" +
                                   record() + "\"\n";
        for (const std::string name : {"stubedit", "stubview"}) {
            bin.write(name, script);
            std::filesystem::permissions(bin.file(name), std::filesystem::perms::owner_all);
        }
        setenv("PATH", (bin.path() + ":" + oldPath).c_str(), 1);
        SettingsManagerCore::instance().editor = "stubedit";
        SettingsManagerCore::instance().viewer = "stubview";
    }
    ~RecordingPrograms() { setenv("PATH", oldPath.c_str(), 1); }
    RecordingPrograms(const RecordingPrograms&) = delete;
    RecordingPrograms& operator=(const RecordingPrograms&) = delete;

    std::string record() const { return bin.file("record"); }
    // The lines of the record the program wrote, waited for; none when it
    // did not run.
    std::vector<std::string> lines(int waits = 500) const
    {
        for (int wait = 0; wait < waits && !std::filesystem::exists(record()); ++wait) {
            usleep(10000);
        }
        std::vector<std::string> read;
        std::ifstream in(record());
        for (std::string line; std::getline(in, line);) {
            read.push_back(line);
        }
        return read;
    }
    void clear() const { std::filesystem::remove(record()); }

private:
    TemporaryDirectory bin;
    std::string oldPath;
};

// A host program reads host paths only: it gets the file's host path, one
// argument, whatever the name holds (a ":" would name a volume on the
// platform, a "-" an option), and runs in the repository's drawer.
TEST_F(ActionButtons, HostEditorAndViewerGetTheHostPathAsOneArgument)
{
    const RecordingPrograms programs;
    struct Case {
        std::string path;
        ULONG item;
    };
    const std::vector<Case> cases{{"a b.txt", ActionFileButton::Edit},    {"q\"uote.txt", ActionFileButton::View},
                                  {"100%.txt", ActionFileButton::Edit},   {"-n.txt", ActionFileButton::View},
                                  {"colon:name.txt", ActionFileButton::View}, {"colon:name.txt", ActionFileButton::Edit},
                                  {"a:b.txt", ActionFileButton::Edit},    {"DF0:x.txt", ActionFileButton::View},
                                  {"-a:b.txt", ActionFileButton::Edit},   {"sub/c:d.txt", ActionFileButton::View}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        git.write(c.path, "x\n");
        setFile(c.path, FileStatus::Untracked, false, false);
        programs.clear();
        choose(c.item);
        const std::vector<std::string> record = programs.lines();
        ASSERT_EQ(record.size(), 3u);
        EXPECT_EQ(record[0], "1");
        EXPECT_EQ(record[1], git.repoPath(c.path));
        EXPECT_EQ(std::filesystem::canonical(record[2]), std::filesystem::canonical(git.repoPath()));
        const std::string prefix = c.item == ActionFileButton::Edit ? "stubedit " : "run stubview ";
        EXPECT_EQ(events.details(EventId::LogInfo).back().rfind(prefix, 0), 0u);
    }
}

// Rows read before a drawer became a symbolic link: to "sub" of the same
// repository ("Sub/n.txt" would reach sub/n.txt and its uncommitted work) or
// to a drawer outside it ("d/x.txt"). Every action refuses the path with an
// error line naming the link, and touches nothing: no file deleted, no
// change discarded, no program run.
TEST_F(ActionButtons, PathsBeyondASymbolicLinkAreRefused)
{
    namespace fs = std::filesystem;
    const RecordingPrograms programs;
    git.commitFiles({{"sub/n.txt", "committed\n"}}, "sub");
    git.write("sub/n.txt", "committed\nuncommitted\n");
    git.write("Sub/n.txt", "untracked\n");
    fs::remove_all(git.repoPath("Sub"));
    fs::create_symlink("sub", git.repoPath("Sub"));
    fs::create_directories(git.hostPath("outside"));
    std::ofstream(git.hostPath("outside/x.txt")) << "outside\n";
    fs::create_symlink(git.hostPath("outside"), git.repoPath("d"));
    const std::string status = git.git({"status", "--porcelain"});

    struct Case {
        std::string path;
        std::string link;
    };
    struct Action {
        std::string name;
        ULONG item;
        FileStatus status;
    };
    const std::vector<Case> cases{{"Sub/n.txt", "Sub"}, {"d/x.txt", "d"}};
    const std::vector<Action> actions{{"delete", ActionFileButton::Discard, FileStatus::Untracked},
                                      {"discard", ActionFileButton::Discard, FileStatus::Modified},
                                      {"view", ActionFileButton::View, FileStatus::Untracked},
                                      {"edit", ActionFileButton::Edit, FileStatus::Modified}};
    for (const Case& c : cases) {
        for (const Action& a : actions) {
            SCOPED_TRACE(c.path + " " + a.name);
            setFile(c.path, a.status, false, false);
            programs.clear();
            events.clear();
            driver.answerRequester(1);
            choose(a.item);

            EXPECT_EQ(events.details(EventId::LogError),
                      std::vector<std::string>{c.path + " is beyond the symbolic link " + c.link +
                                               ": nothing was done. Refresh shows the files as they are now."});
            EXPECT_TRUE(events.details(EventId::LogInfo).empty());
            EXPECT_EQ(git.read("sub/n.txt"), "committed\nuncommitted\n");
            std::ifstream outside(git.hostPath("outside/x.txt"));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside\n");
            EXPECT_EQ(git.git({"status", "--porcelain"}), status);
            EXPECT_TRUE(programs.lines(a.item == ActionFileButton::Discard ? 0 : 50).empty());
        }
    }
}

TEST_F(ActionButtons, EmptyPathShowsNoMenu)
{
    setFile("", FileStatus::Modified, false, false);
    const std::size_t shown = inspector.popups().size();
    ASSERT_TRUE(driver.click(button.object()));
    ASSERT_TRUE(driver.click(logButton.object()));
    EXPECT_EQ(inspector.popups().size(), shown);
}

}  // namespace
