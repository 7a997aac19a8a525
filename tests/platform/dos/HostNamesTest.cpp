// Names at the host boundary: the program gets the host's names as they are
// (UTF-8, as all its text) and names an entry by those very bytes; a name
// typed on a shell page also by its Latin-1 form or another case, and new
// typed names are made in UTF-8.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <dos/typednames.h>
#include <proto/dos.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

const std::string cafeUtf8 = "caf\xc3\xa9.txt";
const std::string cafeLatin1 = "caf\xe9.txt";
const std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac.txt";  // beyond Latin-1
const std::string rawLatin1 = "raw\xe9";                       // host bytes that are not UTF-8
const std::string drawerUtf8 = "d\xc3\xa9";
const std::string drawerLatin1 = "d\xe9";

class HostNames : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(cafeUtf8, "cafe");
        dir.write(japanese, "jp");
        dir.write(rawLatin1, "raw");
        dir.write(drawerUtf8 + "/na\xc3\xafve.txt", "naive");
        standin::addAssign("Work", dir.path());
    }
    void TearDown() override {
        SetTypedNames(FALSE);
        standin::removeAssign("Work");
        EXPECT_EQ(standin::liveLocks(), locksBefore) << "a lock was left";
    }

    std::set<std::string> exAllNames(const char* pattern) {
        std::set<std::string> names;
        BPTR lock = Lock("Work:", SHARED_LOCK);
        auto* control = static_cast<ExAllControl*>(AllocDosObject(DOS_EXALLCONTROL, nullptr));
        std::vector<char> compiled(std::strlen(pattern) * 2 + 2);
        if (*pattern) {
            EXPECT_GE(ParsePatternNoCase(pattern, compiled.data(), static_cast<LONG>(compiled.size())), 0);
            control->eac_MatchString = reinterpret_cast<UBYTE*>(compiled.data());
        }
        std::vector<char> buffer(4096);
        bool more;
        do {
            more = ExAll(lock, reinterpret_cast<ExAllData*>(buffer.data()), 4096, ED_TYPE, control);
            auto* ed = control->eac_Entries ? reinterpret_cast<ExAllData*>(buffer.data()) : nullptr;
            for (; ed; ed = ed->ed_Next) names.insert(reinterpret_cast<char*>(ed->ed_Name));
        } while (more);
        FreeDosObject(DOS_EXALLCONTROL, control);
        UnLock(lock);
        return names;
    }

    std::string nameOf(const std::string& name) {
        BPTR lock = Lock(name.c_str(), SHARED_LOCK);
        if (!lock) return "<no lock>";
        char buffer[512];
        std::string out = NameFromLock(lock, buffer, sizeof buffer) ? buffer : "<failed>";
        UnLock(lock);
        return out;
    }

    TemporaryDirectory dir;
    size_t locksBefore = standin::liveLocks();
};

TEST_F(HostNames, ScansGiveTheHostNamesAndPatternsMatchEitherForm) {
    const std::set<std::string> expected{cafeUtf8, drawerUtf8, japanese, rawLatin1};
    EXPECT_EQ(exAllNames(""), expected);
    EXPECT_EQ(exAllNames("caf\xc3\xa9#?"), std::set<std::string>{cafeUtf8});
    EXPECT_EQ(exAllNames("CAF\xc9#?"), std::set<std::string>{cafeUtf8}) << "typed in Latin-1, another case";
    EXPECT_EQ(exAllNames("raw#?"), std::set<std::string>{rawLatin1});

    BPTR lock = Lock("Work:", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    FileInfoBlock fib;
    ASSERT_TRUE(Examine(lock, &fib));
    std::set<std::string> listed;
    while (ExNext(lock, &fib)) listed.insert(fib.fib_FileName);
    EXPECT_EQ(listed, expected);
    UnLock(lock);

    SetTypedNames(TRUE);
    BPTR file = Lock(("Work:" + cafeLatin1).c_str(), SHARED_LOCK);
    ASSERT_NE(file, 0u);
    ASSERT_TRUE(Examine(file, &fib));
    EXPECT_EQ(std::string(fib.fib_FileName), cafeUtf8);
    UnLock(file);
}

// A typed name reaches its entry in either form: UTF-8 as dos and git give
// it, Latin-1 as typed or completed on a shell page, the two mixed in one
// path, another case.
TEST_F(HostNames, EveryFormOfATypedNameReachesTheEntry) {
    SetTypedNames(TRUE);
    const std::string naive = dir.file(drawerUtf8 + "/na\xc3\xafve.txt");
    struct Case {
        std::string name;
        std::string host;
    } cases[] = {
        {"Work:" + cafeLatin1, dir.file(cafeUtf8)},
        {"Work:" + cafeUtf8, dir.file(cafeUtf8)},
        {"Work:CAF\xc9.TXT", dir.file(cafeUtf8)},
        {"Work:" + japanese, dir.file(japanese)},
        {"Work:" + rawLatin1, dir.file(rawLatin1)},
        {"Work:" + drawerLatin1 + "/na\xefve.txt", naive},
        {"Work:" + drawerLatin1 + "/na\xc3\xafve.txt", naive},
        {"Work:" + drawerUtf8 + "/na\xefve.txt", naive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostPath(c.name.c_str()), c.host) << c.name;
        BPTR lock = Lock(c.name.c_str(), SHARED_LOCK);
        EXPECT_NE(lock, 0u) << c.name;
        UnLock(lock);
    }
    EXPECT_EQ(nameOf("Work:" + drawerLatin1 + "/na\xefve.txt"),
              dir.platformPath() + "/" + drawerUtf8 + "/na\xc3\xafve.txt") << "names given back are the host's";
    EXPECT_EQ(nameOf("Work:" + japanese), dir.platformPath() + "/" + japanese);
}

TEST_F(HostNames, NewTypedNamesAreMadeInUtf8AndDeletedByEitherForm) {
    SetTypedNames(TRUE);
    BPTR file = Open("Work:new\xe9.txt", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    Close(file);
    EXPECT_TRUE(std::filesystem::exists(dir.file("new\xc3\xa9.txt")));
    BPTR drawer = CreateDir("Work:n\xe9w");
    ASSERT_NE(drawer, 0u);
    UnLock(drawer);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("n\xc3\xa9w")));
    EXPECT_TRUE(Rename("Work:new\xe9.txt", "Work:n\xe9w/\xfc.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("n\xc3\xa9w/\xc3\xbc.txt")));
    EXPECT_EQ(HostPath("Work:missing/\xe9t\xe9"), dir.file("missing/\xc3\xa9t\xc3\xa9")) << "the rest made UTF-8";

    EXPECT_TRUE(DeleteFile(("Work:" + cafeLatin1).c_str()));
    EXPECT_TRUE(DeleteFile("Work:n\xc3\xa9w/\xc3\xbc.txt")) << "as git names it";
    EXPECT_FALSE(std::filesystem::exists(dir.file(cafeUtf8)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("n\xc3\xa9w/\xc3\xbc.txt")));
}

// A name the program gives (from git, from a listing) reaches only the entry
// of its very bytes: where that is gone, the call fails with "object not
// found" and the look-alike is left alone.
TEST_F(HostNames, AnExactNameNeverReachesALookAlike) {
    dir.write("A.txt", "upper");
    dir.write("sub/n.txt", "lower drawer");
    struct Case {
        std::string name;
        std::string host;  // HostPath: kept as written
    } cases[] = {
        {"Work:" + cafeLatin1, dir.file(cafeLatin1)},
        {"Work:CAF\xc3\x89.TXT", dir.file("CAF\xc3\x89.TXT")},
        {"Work:a.txt", dir.file("a.txt")},
        {"Work:Sub/n.txt", dir.file("Sub/n.txt")},
        {"Work:" + drawerLatin1 + "/na\xc3\xafve.txt", dir.file(drawerLatin1 + "/na\xc3\xafve.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostPath(c.name.c_str()), c.host);
        EXPECT_EQ(Lock(c.name.c_str(), SHARED_LOCK), 0u);
        EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
        EXPECT_EQ(Open(c.name.c_str(), MODE_OLDFILE), 0u);
        EXPECT_FALSE(DeleteFile(c.name.c_str()));
        EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    }
    EXPECT_EQ(dir.read(cafeUtf8), "cafe");
    EXPECT_EQ(dir.read("A.txt"), "upper");
    EXPECT_EQ(dir.read("sub/n.txt"), "lower drawer");
    EXPECT_EQ(dir.read(drawerUtf8 + "/na\xc3\xafve.txt"), "naive");
    // A new file of another case is a file of its own, its name as written.
    BPTR file = Open("Work:a.txt", MODE_NEWFILE);
    ASSERT_NE(file, 0u);
    Close(file);
    EXPECT_EQ(dir.read("A.txt"), "upper");
    EXPECT_TRUE(std::filesystem::exists(dir.file("a.txt")));
    // Volumes and assigns are names a person types: found in any case.
    EXPECT_EQ(HostPath("WORK:A.txt"), dir.file("A.txt"));
    EXPECT_EQ(HostPath(("TMP:" + dir.platformPath().substr(dir.platformPath().find(':') + 1) + "/A.txt").c_str()),
              dir.file("A.txt"));
}

}  // namespace
