/*
 * Checks how settings travel between a JSON file and the fields of SettingsManagerCore. A fixture
 * test puts a settings file into its own program directory, or leaves it missing, then constructs
 * a manager and compares the fields, the text on stderr and the bytes left on disk. The file has
 * to be in place before the manager is constructed, because construction does the reading and, for
 * a missing file, the writing of the defaults. The defaults are held twice, as file text and as
 * field checks, and both must change together. The last two tests call the colour helpers directly
 * and need no directory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "../Repositories/ProgramDirectory.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// Relative to the test's directory; the manager reports the same file as
// PROGDIR:settings/quillmere.json. Tests also append to it to name the copy kept aside.
const std::string settingsFile = "settings/quillmere.json";

// Compared byte for byte, so the form counts as much as the values: no spaces, no final newline,
// keys in alphabetical order, colours as 0x and lower-case digits. A new setting has to be added
// at its sorted place here and in expectDefaults.
const std::string defaultsText =
    R"({"diff":{"accuracyMode":"line","backgroundColors":{"added":"0x40e040","deleted":"0xbd2c00"},)"
    R"("colors":{"added":"0x008010","deleted":"0xf08070"},"linesOfContext":0},)"
    R"("external":{"cli":"cli","editor":"run DETACH sys:Applications/Vessmark/Vessmark","viewer":"multiview"},)"
    R"("history":{"logBatchSize":50,"logDateFormat":"local"},"preview":{"filePreviewLimit":32},)"
    R"("stash":{"mode":"patch"},"statusBar":{"headHash":false,"localBranchAndRemote":true,)"
    R"("repositoryName":false,"repositoryPath":true,"repositoryRemote":true}})";

// The field side of defaultsText: the text "0xbd2c00" there is the number 0xBD2C00 here. The
// EXPECT checks go on after a mismatch, so one run shows every field that is off.
void expectDefaults(const SettingsManagerCore& s)
{
    EXPECT_EQ(s.accuracyMode, "line");
    EXPECT_EQ(s.linesOfContext, 0u);
    EXPECT_EQ(s.colors.added, 0x008010u);
    EXPECT_EQ(s.colors.deleted, 0xF08070u);
    EXPECT_EQ(s.backgroundColors.added, 0x40E040u);
    EXPECT_EQ(s.backgroundColors.deleted, 0xBD2C00u);
    EXPECT_EQ(s.filePreviewLimit, 32u);
    EXPECT_EQ(s.stashMode, "patch");
    EXPECT_EQ(s.logBatchSize, 50u);
    EXPECT_EQ(s.logDateFormat, "local");
    EXPECT_EQ(s.cli, "cli");
    EXPECT_EQ(s.editor, "run DETACH sys:Applications/Vessmark/Vessmark");
    EXPECT_EQ(s.viewer, "multiview");
    EXPECT_FALSE(s.statusBar.repositoryName);
    EXPECT_TRUE(s.statusBar.repositoryPath);
    EXPECT_TRUE(s.statusBar.repositoryRemote);
    EXPECT_TRUE(s.statusBar.localBranchAndRemote);
    EXPECT_FALSE(s.statusBar.headHash);
}

// A drawer on another file system than the one given: a tmpfs mounted for
// the test (tests run as root), else one in /dev/shm where that is another
// file system. path is empty, and reason says why, when neither is at hand.
class OtherFileSystem {
public:
    // Never fails the test by itself: when both ways are closed, path stays empty and the caller
    // decides what to do with reason.
    explicit OtherFileSystem(const std::filesystem::path& besides)
    {
        const std::string mountPoint = base.file("mnt");
        base.makeDirectory("mnt");
        // The mount point has to exist before this call. Mounting needs privileges, so a refusal
        // is an expected outcome and leads on to /dev/shm.
        if (::mount("quillmere-test", mountPoint.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0) {
            mounted = true;
            path = mountPoint;
            return;
        }
        // Filled in even if /dev/shm then serves, so reason means something only while path is
        // empty.
        reason = "no tmpfs could be mounted (" + std::string(std::strerror(errno)) + ")";
        struct stat here {}, shm {};
        // Equal st_dev numbers mean one and the same file system, where the test would not cross
        // any border. A stat that fails is treated the same way.
        if (::stat(besides.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
            reason += " and /dev/shm is no other file system";
            return;
        }
        // mkdtemp replaces the six X in place, which is why the name is a writable string. path is
        // set only on success, so the destructor has nothing to delete otherwise.
        std::string name = "/dev/shm/quillmere-test-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr)
            path = name;
        else
            reason += " and /dev/shm takes no drawer";
    }
    // The body runs before the members are destroyed, so the tmpfs is off the mount point before
    // base, which holds that directory, goes away.
    ~OtherFileSystem()
    {
        // path is set in both cases, so mounted has to tell them apart: a mount is detached, even
        // if still in use, while a drawer in /dev/shm is deleted with its contents.
        if (mounted)
            ::umount2(path.c_str(), MNT_DETACH);
        else if (!path.empty())
            std::filesystem::remove_all(path);
    }
    // A copy would unmount or delete the same path a second time.
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;

    std::string path;
    std::string reason;

private:
    TemporaryDirectory base;
    bool mounted = false;
};

// The settings drawer is made up front because some tests put a symbolic link straight into it,
// and creating a link does not create its parent directory.
class Settings : public ::testing::Test {
protected:
    Settings() { dir.makeDirectory("settings"); }
    ProgramDirectory dir;
};

// Goes through the shared instance(), where the other tests construct a manager of their own.
// Nothing calls Save(), so the file found at the end was written by loading alone.
TEST_F(Settings, MissingFileIsCreatedWithTheDefaultsByteForByte)
{
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    expectDefaults(settings);
    EXPECT_EQ(settings.path, "PROGDIR:settings/quillmere.json");
    EXPECT_EQ(dir.read(settingsFile), defaultsText);
}

// A settings file that is a link to nothing is missing: the start goes on
// with the defaults, written where the link leads; the link stays.
TEST_F(Settings, DanglingLinkIsRecreatedWithTheDefaults)
{
    // The link's target does not exist, so a lookup that follows the link finds no file although
    // the directory entry is there.
    std::filesystem::create_symlink(dir.host("settings/gone.json"), dir.host(settingsFile));
    SettingsManagerCore settings;
    expectDefaults(settings);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.host(settingsFile)));
    EXPECT_EQ(dir.read("settings/gone.json"), defaultsText);
}

// The settings file is a link to a file on another file system: the new
// text is made beside that file and swapped in there, the link stays, and
// a private file stays private.
TEST_F(Settings, SavedThroughALinkToAnotherFileSystem)
{
    namespace fs = std::filesystem;
    const OtherFileSystem other(dir.host("settings"));
    // The skip returns from the test at once, so everything below may rely on path being set.
    if (other.path.empty())
        GTEST_SKIP() << other.reason;
    const fs::path stored = fs::path(other.path) / "quillmere.json";
    // The unnamed stream is closed at the end of the statement, so the whole text is in the file
    // before the manager reads it.
    std::ofstream(stored, std::ios::binary) << defaultsText;
    // Owner-only access is narrower than what a new file usually gets, so a replacement that did
    // not carry the permissions over would show.
    fs::permissions(stored, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(stored, dir.host(settingsFile));

    SettingsManagerCore settings;
    settings.viewer = "other";
    // A rename cannot cross file systems, so this save can only work if the new text is made on
    // the side where the link leads.
    EXPECT_TRUE(settings.Save()) << settings.storedFile().saveError();
    EXPECT_EQ(settings.storedFile().saveError(), "");
    EXPECT_TRUE(fs::is_symlink(dir.host(settingsFile)));
    std::ifstream in(stored, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find(R"("viewer":"other")"), std::string::npos) << text;
    EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Counts the direct entries of a drawer: stored alone on the far side, the link alone on the
    // near side. A leftover temporary file would make either count 2.
    const auto count = [](const fs::path& drawer) {
        return std::distance(fs::directory_iterator(drawer), fs::directory_iterator());
    };
    EXPECT_EQ(count(other.path), 1) << "no new file is left";
    EXPECT_EQ(count(dir.host("settings")), 1) << "no new file is left";
}

// Unlike a missing file, a readable one that lacks every key is left alone: the defaults live only
// in the fields, and the two bytes on disk stay.
TEST_F(Settings, EmptyObjectLoadsTheDefaultsAndIsNotRewritten)
{
    dir.write(settingsFile, "{}");
    SettingsManagerCore settings;
    expectDefaults(settings);
    EXPECT_EQ(dir.read(settingsFile), "{}");
}

TEST_F(Settings, LoadsEveryFieldAndSavesThemBack)
{
    // Each value differs from its default, so a field that was not read would be noticed. The text
    // already has the writer's own form, sorted, compact and with padded lower-case colours, so
    // saving can give back the same bytes.
    const std::string stored =
        R"({"diff":{"accuracyMode":"word","backgroundColors":{"added":"0x000001","deleted":"0xabcdef"},)"
        R"("colors":{"added":"0x123456","deleted":"0x00ff00"},"linesOfContext":3},)"
        R"("external":{"cli":"newcli","editor":"ed","viewer":"view"},)"
        R"("history":{"logBatchSize":200,"logDateFormat":"relative"},"preview":{"filePreviewLimit":64},)"
        R"("stash":{"mode":"diffVsCurrent"},"statusBar":{"headHash":true,"localBranchAndRemote":false,)"
        R"("repositoryName":true,"repositoryPath":false,"repositoryRemote":false}})";
    dir.write(settingsFile, stored);
    SettingsManagerCore settings;
    EXPECT_EQ(settings.accuracyMode, "word");
    EXPECT_EQ(settings.linesOfContext, 3u);
    EXPECT_EQ(settings.colors.added, 0x123456u);
    EXPECT_EQ(settings.colors.deleted, 0x00FF00u);
    EXPECT_EQ(settings.backgroundColors.added, 0x000001u);
    EXPECT_EQ(settings.backgroundColors.deleted, 0xABCDEFu);
    EXPECT_EQ(settings.filePreviewLimit, 64u);
    EXPECT_EQ(settings.stashMode, "diffVsCurrent");
    EXPECT_EQ(settings.logBatchSize, 200u);
    EXPECT_EQ(settings.logDateFormat, "relative");
    EXPECT_EQ(settings.cli, "newcli");
    EXPECT_EQ(settings.editor, "ed");
    EXPECT_EQ(settings.viewer, "view");
    EXPECT_TRUE(settings.statusBar.repositoryName);
    EXPECT_FALSE(settings.statusBar.repositoryPath);
    EXPECT_FALSE(settings.statusBar.repositoryRemote);
    EXPECT_FALSE(settings.statusBar.localBranchAndRemote);
    EXPECT_TRUE(settings.statusBar.headHash);

    settings.Save();
    EXPECT_EQ(dir.read(settingsFile), stored);
}

// Two outcomes are told apart. A value of the wrong kind, which includes negative and fractional
// numbers, is passed over silently; one of the right kind but outside the range or the known words
// gives one warning line. Both leave the default.
TEST_F(Settings, WrongTypesAndUnknownWordsKeepTheDefaults)
{
    struct Case {
        std::string content;
        std::string warning;  // empty: silently ignored
    };
    // The large numbers show what cutting to 32 bits would do: 4294967299 is 2^32 + 3 and would
    // pass as 3 lines of context, and 0x100008010 would become 0x008010, the default itself, so
    // only the warning tells that it was refused.
    const std::vector<Case> cases = {
        {R"({"diff":{"linesOfContext":-1}})", ""},
        {R"({"diff":{"linesOfContext":2.5}})", ""},
        {R"({"diff":{"linesOfContext":"3"}})", ""},
        // Numbers above 32 bits are never cut: a warning, and the default.
        {R"({"history":{"logBatchSize":4294967296}})",
         "WARNING: settings json, undefined value for history.logBatchSize\n"},
        {R"({"diff":{"linesOfContext":4294967299}})",
         "WARNING: settings json, undefined value for diff.linesOfContext\n"},
        {R"({"diff":{"colors":{"added":"0x100008010"}}})",
         "WARNING: settings json, undefined value for diff.colors.added\n"},
        {R"({"diff":{"backgroundColors":{"deleted":"1FFFFFFFF"}}})",
         "WARNING: settings json, undefined value for diff.backgroundColors.deleted\n"},
        {R"({"statusBar":{"headHash":1,"repositoryPath":"no"}})", ""},
        {R"({"diff":[1,2],"preview":"big","stash":null,"external":{"cli":7}})", ""},
        {R"({"diff":{"accuracyMode":7}})", ""},
        {R"({"diff":{"accuracyMode":"char"}})", "WARNING: settings json, undefined value for diff.accuracyMode\n"},
        {R"({"stash":{"mode":"Patch"}})", "WARNING: settings json, undefined value for stash.mode\n"},
        {R"({"history":{"logDateFormat":"format:%s --exec=x"}})",
         "WARNING: settings json, undefined value for history.logDateFormat\n"},
        {"null", ""},
    };
    for (const auto& c : cases) {
        dir.write(settingsFile, c.content);
        ::testing::internal::CaptureStderr();
        // Warnings are printed during construction, so the capture starts just before it and ends
        // right after; each round sees only its own text.
        SettingsManagerCore settings;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning) << c.content;
        expectDefaults(settings);
    }
}

// The list is pinned first, with an ASSERT, so that the loop over it cannot pass merely because a
// word is gone.
TEST_F(Settings, EachDateFormatWordIsTaken)
{
    // Compared as texts: equal literals need not share one address.
    ASSERT_EQ(std::vector<std::string>(LogDateFormat::All.begin(), LogDateFormat::All.end()),
              (std::vector<std::string>{"local", "human", "relative", "iso", "short"}));
    for (const char* word : LogDateFormat::All) {
        dir.write(settingsFile, std::string(R"({"history":{"logDateFormat":")") + word + "\"}}");
        SettingsManagerCore settings;
        EXPECT_EQ(settings.logDateFormat, word);
    }
}

// Each colour is taken on its own: the object gives one of the two and the other keeps its
// default. Upper-case digits are accepted, and "ff" without 0x is still read as hexadecimal,
// giving 255.
TEST_F(Settings, ColourObjectsTakeWhatTheyHold)
{
    dir.write(settingsFile, R"({"diff":{"colors":{"added":"0xABCDEF"},"backgroundColors":{"deleted":"ff"}}})");
    SettingsManagerCore settings;
    EXPECT_EQ(settings.colors.added, 0xABCDEFu);
    EXPECT_EQ(settings.colors.deleted, 0xF08070u);
    EXPECT_EQ(settings.backgroundColors.added, 0x40E040u);
    EXPECT_EQ(settings.backgroundColors.deleted, 0xFFu);
}

// A file that is there but cannot be read gives the defaults and stays as
// it is until the settings are saved, which keeps it aside first.
TEST_F(Settings, UnreadableFilesGiveTheDefaultsAndAreKeptAsideBeforeTheFirstSave)
{
    // Broken JSON, a second value after the first, a comment, and valid JSON that is an array or a
    // number all count as unreadable. A bare null does not; the test of wrong types has it load
    // silently.
    for (const std::string content : {"", "{", "{} {}", R"(["diff"])", "// c\n{}", "7"}) {
        SCOPED_TRACE(content);
        dir.write(settingsFile, content);
        // Every round expects the number 1 in the kept name, so the copy from the round before has
        // to go first.
        std::filesystem::remove(dir.host(settingsFile + ".unreadable-1"));
        SettingsManagerCore settings;
        expectDefaults(settings);
        EXPECT_FALSE(settings.storedFile().unreadable().empty());
        EXPECT_EQ(dir.read(settingsFile), content);
        ::testing::internal::CaptureStderr();
        // The order inside Save() matters: the old content moves to the kept name before the
        // defaults take its place, so both texts exist afterwards.
        EXPECT_TRUE(settings.Save());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "The unreadable file PROGDIR:settings/quillmere.json was kept as "
                  "PROGDIR:settings/quillmere.json.unreadable-1\n");
        EXPECT_EQ(dir.read(settingsFile + ".unreadable-1"), content);
        EXPECT_EQ(dir.read(settingsFile), defaultsText);
    }

    // Second part: a directory stands where the file should be. The file has to be removed first
    // to free the name, and the inner directory shows that loading left the contents in place.
    std::filesystem::remove(dir.host(settingsFile));
    dir.makeDirectory(settingsFile + "/keep");
    SettingsManagerCore settings;
    EXPECT_FALSE(settings.storedFile().unreadable().empty());
    EXPECT_TRUE(dir.exists(settingsFile + "/keep"));
}

// A colour that holds no number keeps its default; the rest is read.
TEST_F(Settings, AColourThatIsNoNumberKeepsItsDefault)
{
    // The whole text must be a number: "12 34" begins with one, but taking just that part would
    // give 0x12. The valid colour and the preview limit beside the bad values are still read.
    dir.write(settingsFile, R"({"diff":{"colors":{"added":"zz","deleted":"0x123456"},)"
                            R"("backgroundColors":{"added":"","deleted":"12 34"}},"preview":{"filePreviewLimit":7}})");
    ::testing::internal::CaptureStderr();
    SettingsManagerCore settings;
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.colors.added, 0x008010u);
    EXPECT_EQ(settings.colors.deleted, 0x123456u);
    EXPECT_EQ(settings.backgroundColors.added, 0x40E040u);
    EXPECT_EQ(settings.backgroundColors.deleted, 0xBD2C00u);
    EXPECT_EQ(settings.filePreviewLimit, 7u);
    // A bad value does not make the file as a whole unreadable.
    EXPECT_EQ(settings.storedFile().unreadable(), "");
    EXPECT_THAT(warnings, ::testing::HasSubstr("undefined value for diff.colors.added"));
}

// The manager is constructed before the limit applies, because construction writes the defaults,
// which are longer than 256 bytes. googletest captures stderr in a file, so the limit covers the
// report too; its 80 bytes fit.
TEST_F(Settings, FailedSaveReportsAndKeepsTheOldFile)
{
    SettingsManagerCore settings;
    settings.viewer = "other";
    ::testing::internal::CaptureStderr();
    {
        // As on a full disk: room for the report only.
        const FileSizeLimit full(256);
        EXPECT_FALSE(settings.Save());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "void SettingsManagerCore::Save() failed to save PROGDIR:settings/quillmere.json\n");
    EXPECT_EQ(settings.storedFile().saveError(), "disk is full");
    EXPECT_EQ(dir.read(settingsFile), defaultsText);
}

// Six is the least width, not a fixed one: 0x008010 keeps its leading zeros and 0x1000000 gets a
// seventh digit instead of being cut. The 0x prefix is not added here.
TEST(ColorToHex, SixLowerCaseDigitsOrMore)
{
    const std::vector<std::pair<ULONG, std::string>> cases = {
        {0, "000000"}, {0x008010, "008010"}, {0xBD2C00, "bd2c00"}, {0xFFFFFF, "ffffff"}, {0x1000000, "1000000"}};
    for (const auto& [color, text] : cases)
        EXPECT_EQ(colorToHex(color), text);
}

TEST(DiffColorsJson, HooksWriteAndKeep)
{
    // The conversion to json finds the to_json hook for DiffColors, which pads to six digits and
    // adds the 0x.
    nlohmann::json value = DiffColors{0x1, 0xABCDEF};
    EXPECT_EQ(value.dump(), R"({"added":"0x000001","deleted":"0xabcdef"})");

    // The hook is called directly on an object that already has values; get<DiffColors>() would
    // start from a new one and hide what is kept. The number 5 is no string, so added stays 1,
    // while "0x10" gives 16.
    DiffColors colors{1, 2};
    from_json(nlohmann::json("not an object"), colors);
    from_json(nlohmann::json::parse(R"({"added":5,"deleted":"0x10"})"), colors);
    EXPECT_EQ(colors.added, 1u);
    EXPECT_EQ(colors.deleted, 0x10u);
}

}  // namespace
