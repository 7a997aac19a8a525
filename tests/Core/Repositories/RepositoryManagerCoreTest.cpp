/*
 * Tests the repository list together with its JSON file: what loading accepts, what saving writes
 * to the byte, and what becomes of a file that cannot be read or written. The fixture gives a test
 * its own program directory with a settings drawer; the test may put a list file there and then
 * constructs a RepositoryManagerCore, which loads it. add() and remove() save at once, and changes
 * made after them are written by the destructor at the latest. That is why several tests keep the
 * manager in an inner block: the file is read after the block has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "Core/DataFile.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "ProgramDirectory.hpp"
#include "support/FileSizeLimit.hpp"

namespace {

const std::string listFile = "settings/quillmere.repositories.json";

class RepositoryList : public ::testing::Test {
protected:
    // The migrations do not run in these tests, so the drawer they would create is made by hand.
    RepositoryList() { dir.makeDirectory("settings"); }

    ProgramDirectory dir;
};

TEST_F(RepositoryList, MissingFileIsCreatedWithTheEmptyList)
{
    // This is the shared instance, not a local manager. ProgramDirectory drops it when the test
    // ends, before PROGDIR: points elsewhere again, so it cannot save into another directory.
    RepositoryManagerCore& manager = RepositoryManagerCore::instance();
    EXPECT_TRUE(manager.getAll().empty());
    EXPECT_EQ(manager.current(), nullptr);
    // The manager is still alive here, so the file was not left to the destructor to create. An
    // empty list is written as null, not as [].
    EXPECT_EQ(dir.read(listFile), R"({"repositories":null})");
}

TEST_F(RepositoryList, LoadsEveryFieldKindAndTheLastCurrentEntry)
{
    // Entries one and six both carry a mark, and three has a null one, which does not count. Kind
    // words are compared with case, so "GitHub" is as unknown as "svn", and both load as Git.
    dir.write(listFile, R"({"repositories":[)"
                        R"({"current":"","kind":"git","name":"one","path":"work:one"},)"
                        R"({"kind":"github","name":"two","path":"work:two"},)"
                        R"({"kind":"gitlab","name":"three","path":"work:three","current":null},)"
                        R"({"kind":"mock","name":"four","path":"work:four"},)"
                        R"({"kind":"GitHub","name":"five","path":"work:five"},)"
                        R"({"current":false,"kind":"svn","name":"six","path":"work:six"}]})");
    RepositoryManagerCore manager;

    const auto all = manager.getAll();
    ASSERT_EQ(all.size(), 6u);
    const std::vector<Repository::Kind> kinds = {Repository::Kind::Git,    Repository::Kind::GitHub,
                                                 Repository::Kind::GitLab, Repository::Kind::Mock,
                                                 Repository::Kind::Git,    Repository::Kind::Git};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->kind, kinds[i]) << all[i]->name;
        // At most one entry is active after loading: the mark of six, at index 5, wins over the
        // earlier mark of one.
        EXPECT_EQ(all[i]->active, i == 5) << all[i]->name;
    }
    EXPECT_EQ(all[1]->name, "two");
    EXPECT_EQ(all[1]->path, "work:two");
    // "current": false still marks the entry: only null or absence does not.
    EXPECT_EQ(&manager.getCurrent(), all[5]);
}

TEST_F(RepositoryList, SavesCompactSortedKeysWithTheCurrentMark)
{
    RepositoryManagerCore manager;
    manager.add(Repository("alpha", "work:alpha", Repository::Kind::Git));
    // A kind made from the bare number 7 is written as "mock", so saving copes with a value it has
    // no word for. The separator at the end of the path is kept as given.
    Repository* beta = manager.add(Repository("beta", "work:beta/", static_cast<Repository::Kind>(7)));
    manager.add(Repository("gamma \"q\"", "work:gamma", Repository::Kind::GitLab));
    manager.setCurrent(beta);
    // The mark was set after the last add(), so the save made by that add() cannot contain it.
    manager.Save();

    // The presence of the key is the mark, and its value is an empty string. Entries without the
    // mark have no such key at all.
    EXPECT_EQ(dir.read(listFile), R"({"repositories":[)"
                                  R"({"kind":"git","name":"alpha","path":"work:alpha"},)"
                                  R"({"current":"","kind":"mock","name":"beta","path":"work:beta/"},)"
                                  R"({"kind":"gitlab","name":"gamma \"q\"","path":"work:gamma"}]})");

    // A second manager reads the file back: order, mark and the escaped quotes in the name have to
    // survive the round trip.
    RepositoryManagerCore reloaded;
    ASSERT_EQ(reloaded.getAll().size(), 3u);
    EXPECT_EQ(reloaded.getCurrent().name, "beta");
    EXPECT_EQ(reloaded.getAll()[2]->name, "gamma \"q\"");
}

// A list that is there but cannot be read loads empty and stays as it is
// until the list is written again; the first write keeps it aside under the
// next free number, never over an earlier one.
TEST_F(RepositoryList, UnreadableListsLoadEmptyAndAreKeptAsideBeforeTheFirstWrite)
{
    // Each row fails for a reason of its own: no JSON at all, text after the value, a comment, an
    // entry without a path, a name of the wrong type, an entry that is no object, or a wrong type
    // at the top or under the key. A capitalised key alone does not count as the list either. One
    // bad entry makes the whole file unreadable; it is not skipped, since the next save would then
    // lose it.
    const std::vector<std::string> unreadable = {
        "",
        "{\"repositories\":[]} trailing",
        "{/* comment */ \"repositories\":null}",
        R"({"repositories":[{"kind":"git","name":"no path"}]})",
        R"({"repositories":[{"kind":"git","name":1,"path":"p"}]})",
        R"({"repositories":["just text"]})",
        R"(["repositories"])",
        R"({"repositories":{"a":1}})",
        R"({"Repositories":[{"kind":"git","name":"a","path":"work:a"}]})",
        R"({"repositories":1,"version":7})",
    };
    // Occupies number 1 for the whole loop, so the copy has to go to number 2 and this file must
    // keep its content.
    dir.write(listFile + ".unreadable-1", "earlier");
    for (const auto& content : unreadable) {
        SCOPED_TRACE(content);
        dir.write(listFile, content);
        // Frees number 2 again; otherwise the second round would find it taken and move on to 3.
        std::filesystem::remove(dir.host(listFile + ".unreadable-2"));
        {
            RepositoryManagerCore manager;
            EXPECT_TRUE(manager.getAll().empty());
            EXPECT_FALSE(manager.storedFile().unreadable().empty());
            EXPECT_EQ(dir.read(listFile), content) << "nothing is written before the list is";
            // The exit writes the list: the unreadable file goes aside first.
            ::testing::internal::CaptureStderr();
        }
        // The capture was started inside the block and is read after it, so it covers the
        // destructor, which moves the file aside and reports that.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "The unreadable file PROGDIR:settings/quillmere.repositories.json was kept as "
                  "PROGDIR:settings/quillmere.repositories.json.unreadable-2\n");
        EXPECT_EQ(dir.read(listFile + ".unreadable-2"), content);
        EXPECT_EQ(dir.read(listFile + ".unreadable-1"), "earlier");
        EXPECT_EQ(dir.read(listFile), R"({"repositories":null})");
    }
}

TEST_F(RepositoryList, AnEmptyListOfItsOwnIsReadable)
{
    // An empty object and a bare null count as empty lists as well, so a file like that is not set
    // aside.
    for (const std::string content : {R"({})", R"({"repositories":null})", R"({"repositories":[]})", R"(null)"}) {
        dir.write(listFile, content);
        RepositoryManagerCore manager;
        EXPECT_TRUE(manager.getAll().empty()) << content;
        EXPECT_EQ(manager.storedFile().unreadable(), "") << content;
    }
}

// Removing the last entry writes null beside the list's other keys: that
// file reads back as the empty list and keeps them.
TEST_F(RepositoryList, AnEmptyListBesideOtherKeysIsReadableAndKeepsThem)
{
    dir.write(listFile, R"({"version":7,"repositories":[{"kind":"git","name":"a","path":"work:a"}]})");
    {
        RepositoryManagerCore manager;
        ASSERT_EQ(manager.getAll().size(), 1u);
        // The pointer comes from getAll() and is the entry's identity for remove(); it must not be
        // used afterwards.
        manager.remove(manager.getAll().front());
    }
    EXPECT_EQ(dir.read(listFile), R"({"repositories":null,"version":7})");
    // Two starts in a row, because whatever the first one leaves behind has to be readable for the
    // second and still be the same file.
    for (int start = 0; start < 2; ++start) {
        RepositoryManagerCore manager;
        EXPECT_TRUE(manager.getAll().empty());
        EXPECT_EQ(manager.storedFile().unreadable(), "");
    }
    EXPECT_EQ(dir.read(listFile), R"({"repositories":null,"version":7})");
    // A file of this name would mean that one of the starts had taken the list for unreadable.
    EXPECT_FALSE(std::filesystem::exists(dir.host(listFile + ".unreadable-1")));

    // The lower-case key is there, even though it is null, so the capitalised one is just another
    // unknown key to be kept. In the unreadable lists above it stood alone and had entries.
    dir.write(listFile, R"({"repositories":null,"Repositories":[]})");
    {
        RepositoryManagerCore manager;
        EXPECT_EQ(manager.storedFile().unreadable(), "");
        manager.add(Repository("b", "work:b", Repository::Kind::Git));
    }
    // Keys are sorted by character code, which puts the capital R before the small r.
    EXPECT_EQ(dir.read(listFile), R"({"Repositories":[],"repositories":[{"kind":"git","name":"b","path":"work:b"}]})");
}

TEST_F(RepositoryList, UnreadableFileIsReportedAndNeverReplaced)
{
    // A drawer where the file should be: there, but not readable as a file.
    dir.makeDirectory(listFile + "/keep");
    RepositoryManagerCore manager;
    // Loading only takes note of the problem; the drawer is still in its place until something is
    // saved.
    EXPECT_FALSE(manager.storedFile().unreadable().empty());
    EXPECT_TRUE(dir.exists(listFile + "/keep"));
    ::testing::internal::CaptureStderr();
    // Saving succeeds because the drawer is first renamed as a whole, with what it holds, and the
    // list is then written under the name that has become free.
    EXPECT_TRUE(manager.Save());
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dir.exists(listFile + ".unreadable-1/keep"));
    EXPECT_EQ(manager.storedFile().keptAs(), "PROGDIR:" + listFile + ".unreadable-1");
}

// Saving writes the file a link leads to and keeps the file's permissions.
TEST_F(RepositoryList, ALinkStaysALinkAndPermissionsStay)
{
    namespace fs = std::filesystem;
    dir.write("settings/real.json", R"({"repositories":null})");
    // Owner read and write plus group read differs from what a new file gets under the common
    // umask of 022, so a save that forgot to carry the permissions over would show.
    fs::permissions(dir.host("settings/real.json"), fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read);
    // The link's target is relative and is resolved from the drawer that holds the link, so it
    // leads to settings/real.json.
    fs::create_symlink("real.json", dir.host(listFile));
    RepositoryManagerCore manager;
    manager.add(Repository("one", "work:one", Repository::Kind::Git));
    // Renaming a new file over the list's own name would turn the link into a plain file and leave
    // real.json with its old content. The save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(dir.host(listFile)));
    EXPECT_EQ(dir.read("settings/real.json"), R"({"repositories":[{"kind":"git","name":"one","path":"work:one"}]})");
    EXPECT_EQ(fs::status(dir.host("settings/real.json")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RepositoryList, SaveThatCannotWriteItsNewFileKeepsTheOldOneWhole)
{
    RepositoryManagerCore manager;
    manager.add(Repository("kept", "work:kept", Repository::Kind::Git));
    const std::string before = dir.read(listFile);

    // The new file cannot be written whole (as on a full disk: the limit
    // leaves room for the report only), so the old one must not be touched.
    ::testing::internal::CaptureStderr();
    {
        // The path alone is longer than 1000 characters, so the new list cannot fit into 512. The
        // captured stderr goes to a file too and falls under the same limit, but the message is
        // short enough. The block lifts the limit before anything is checked.
        const FileSizeLimit full(512);
        manager.add(Repository("lost", "work:" + std::string(1000, 'l'), Repository::Kind::Git));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "void RepositoryManagerCore::Save() failed to save PROGDIR:settings/quillmere.repositories.json\n");
    EXPECT_EQ(manager.storedFile().saveError(), "disk is full");
    EXPECT_EQ(dir.read(listFile), before);
    EXPECT_EQ(manager.getAll().size(), 2u) << "the list in memory is unchanged by the failure";
}

TEST_F(RepositoryList, AddRefusesTheSamePathWithOrWithoutSeparator)
{
    RepositoryManagerCore manager;
    Repository* first = manager.add(Repository("a", "work:repo", Repository::Kind::Git));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->active);
    const std::string saved = dir.read(listFile);

    // Only the path decides, with a separator at its end ignored: the name differs from the first
    // entry's, and the entry is still refused.
    EXPECT_EQ(manager.add(Repository("b", "work:repo/", Repository::Kind::Git)), nullptr);
    EXPECT_EQ(dir.read(listFile), saved) << "a refused add saves nothing";
    // Upper and lower case make different paths, so this one is accepted.
    EXPECT_NE(manager.add(Repository("c", "work:Repo", Repository::Kind::Git)), nullptr);

    // An active flag on the argument does not make the copy current.
    Repository flagged("d", "work:d", Repository::Kind::Git);
    flagged.active = true;
    EXPECT_FALSE(manager.add(flagged)->active);
    // The accepted entries are a, c and d.
    EXPECT_EQ(manager.getAll().size(), 3u);
}

TEST_F(RepositoryList, CurrentRepositoryFollowsSetCurrentAndRemove)
{
    RepositoryManagerCore manager;
    Repository* a = manager.add(Repository("a", "work:a", Repository::Kind::Git));
    Repository* b = manager.add(Repository("b", "work:b", Repository::Kind::Git));
    manager.setCurrent(a);
    // Moving the mark has to clear it on the entry that had it, so that no more than one entry is
    // active.
    manager.setCurrent(b);
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(b->active);

    const Repository stranger("x", "work:x", Repository::Kind::Git);
    try {
        manager.setCurrent(&stranger);
        ADD_FAILURE() << "a foreign entry must be refused";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "void RepositoryManagerCore::setCurrent(const Repository*) repository not exists in Manager! x");
    }
    EXPECT_EQ(&manager.getCurrent(), b);
    // A foreign entry is an error for setCurrent(), which throws, but remove() just answers false.
    EXPECT_FALSE(manager.remove(&stranger));

    EXPECT_TRUE(manager.remove(b));
    // Removing the current entry leaves none current; the mark does not pass to the remaining one.
    // Callers that can live without a current entry ask current() and test for null, since
    // getCurrent() throws.
    EXPECT_EQ(manager.current(), nullptr);
    EXPECT_THROW(
        {
            try {
                manager.getCurrent();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(),
                             "const Repository& RepositoryManagerCore::getCurrent() const no current repository");
                throw;
            }
        },
        std::runtime_error);
    // No Save() was called, so remove() wrote the file itself.
    EXPECT_EQ(dir.read(listFile), R"({"repositories":[{"kind":"git","name":"a","path":"work:a"}]})");
}

TEST_F(RepositoryList, SetOrderTakesOnlyAPermutationOfTheEntries)
{
    RepositoryManagerCore manager;
    Repository* a = manager.add(Repository("a", "work:a", Repository::Kind::Git));
    Repository* b = manager.add(Repository("b", "work:b", Repository::Kind::Git));
    Repository* c = manager.add(Repository("c", "work:c", Repository::Kind::Git));
    Repository stranger("x", "work:x", Repository::Kind::Git);
    const std::string signature = "void RepositoryManagerCore::SetOrder(const std::vector<Repository*>&)";

    struct Case {
        std::vector<Repository*> order;
        std::string message;
    };
    // Each order breaks one rule. The last two have the right length, so comparing sizes is not
    // enough: {a, b, b} holds known entries only and still loses c.
    const std::vector<Case> refused = {
        {{a, b}, signature + " mismatch size! input=2 holded:3"},
        {{a, b, &stranger}, signature + " unknown repository! ["},
        {{a, b, b}, signature + " duplicate repository! ["},
    };
    for (const auto& refusal : refused) {
        try {
            manager.SetOrder(refusal.order);
            ADD_FAILURE() << refusal.message;
        } catch (const std::runtime_error& error) {
            // Only the beginning is compared, because the text after the opening bracket is not
            // fixed by this test.
            EXPECT_THAT(error.what(), ::testing::StartsWith(refusal.message));
        }
        // The whole order has to be checked before the first entry moves; a check made along the
        // way could leave the list half sorted.
        EXPECT_EQ(manager.getAll(), (std::vector<Repository*>{a, b, c})) << "a refused order changes nothing";
    }

    manager.SetOrder({c, a, b});
    EXPECT_EQ(manager.getAll(), (std::vector<Repository*>{c, a, b}));
    EXPECT_EQ(a->name, "a") << "entries keep their addresses";
}

TEST_F(RepositoryList, TheDestructorSavesWhatWasNotSavedYet)
{
    {
        RepositoryManagerCore manager;
        Repository* a = manager.add(Repository("a", "work:a", Repository::Kind::Git));
        Repository* b = manager.add(Repository("b", "work:b", Repository::Kind::GitHub));
        // Both changes come after the last add() and nothing here calls Save(), so the end of the
        // block has to be enough to bring them into the file.
        manager.SetOrder({b, a});
        manager.setCurrent(a);
    }
    EXPECT_EQ(dir.read(listFile), R"({"repositories":[{"kind":"github","name":"b","path":"work:b"},)"
                                  R"({"current":"","kind":"git","name":"a","path":"work:a"}]})");
    // No file with this ending may be left beside the list once a save is done.
    EXPECT_FALSE(dir.exists(listFile + ".new"));
}

// What the program does not use goes back as it was read: the list's other
// keys, an entry's other keys and a kind word it serves as git.
TEST_F(RepositoryList, KeysAndKindsItDoesNotKnowAreWrittenBackAsRead)
{
    // Holds something unknown at each level: version and z beside the list, colour and tags inside
    // entries, and svn as a kind. The two svn entries part ways below, as only c gets a new kind.
    dir.write(listFile, R"({"version":7,"repositories":[)"
                        R"({"colour":"red","current":"","kind":"svn","name":"a","path":"work:a"},)"
                        R"({"kind":"github","name":"b","path":"work:b","tags":[1,{"x":null}]},)"
                        R"({"kind":"svn","name":"c","path":"work:c"}],"z":{"k":null}})");
    {
        RepositoryManagerCore manager;
        const auto all = manager.getAll();
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0]->kind, Repository::Kind::Git);
        // The pointers in all were taken before this call and are used after it, so adding an
        // entry must not move the existing ones.
        manager.add(Repository("d", "work:d", Repository::Kind::GitLab));
        // What the program changes is written: the current mark moves, a
        // changed kind is the program's word.
        manager.setCurrent(all[1]);
        all[2]->kind = Repository::Kind::Mock;
        all[1]->name = "b2";
    }
    // Entry a loses its mark but keeps colour and its svn, although it was served as Git. Entry c
    // was changed to Mock, so its old word is gone. The new entry d goes to the end, and the keys
    // of the outer object come out sorted too.
    EXPECT_EQ(dir.read(listFile), R"({"repositories":[)"
                                  R"({"colour":"red","kind":"svn","name":"a","path":"work:a"},)"
                                  R"({"current":"","kind":"github","name":"b2","path":"work:b","tags":[1,{"x":null}]},)"
                                  R"({"kind":"mock","name":"c","path":"work:c"},)"
                                  R"({"kind":"gitlab","name":"d","path":"work:d"}],)"
                                  R"("version":7,"z":{"k":null}})");
}

// JSON holds UTF-8 text only: a drawer whose name is other bytes could not
// be read back as the same drawer. It is refused, and never costs the list
// its other entries.
TEST_F(RepositoryList, ADrawerNameThatIsNotUtf8IsRefusedAndTheRestIsSaved)
{
    // In UTF-8 the byte e9 opens a sequence of three bytes, and here nothing follows it, so
    // neither the name nor the path is valid text.
    const Repository latin1("caf\xe9", "work:caf\xe9", Repository::Kind::Git);
    EXPECT_FALSE(RepositoryManagerCore::canStore(latin1));
    // A bad name is enough for a refusal, even when the path is plain ASCII.
    EXPECT_FALSE(RepositoryManagerCore::canStore(Repository("caf\xe9", "work:cafe", Repository::Kind::Git)));
    EXPECT_TRUE(RepositoryManagerCore::canStore(Repository("café", "work:café", Repository::Kind::Git)));

    RepositoryManagerCore manager;
    manager.add(Repository("café", "work:café", Repository::Kind::Git));
    // The refusal looks the same as for a path that is already in the list: a null pointer and no
    // new entry.
    EXPECT_EQ(manager.add(latin1), nullptr);
    ASSERT_EQ(manager.getAll().size(), 1u);
    Repository* later = manager.add(Repository("later", "work:later", Repository::Kind::Git));
    ASSERT_NE(later, nullptr);
    // An entry changed into bytes the file cannot hold is left out of it.
    later->path = "work:l\xe4ter";
    // This add() saves the whole list, including the entry that has just become unstorable. In its
    // new path e4 is followed by a plain t, which cannot continue a sequence.
    manager.add(Repository("last", "work:last", Repository::Kind::Git));
    // Leaving that entry out does not count as a failed save, so no error is kept.
    EXPECT_EQ(manager.storedFile().saveError(), "");
    EXPECT_EQ(dir.read(listFile), R"({"repositories":[{"kind":"git","name":"café","path":"work:café"},)"
                                  R"({"kind":"git","name":"last","path":"work:last"}]})");
}

}  // namespace
