#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include <proto/exec.h>
#include <proto/openurl.h>
#include <standin/openurl.h>

#include "support/TemporaryDirectory.hpp"

namespace {

class OpenURLLibraryTest : public testing::Test {
protected:
    void SetUp() override { standin::openurl::reset(); }
    void TearDown() override
    {
        // URL_OpenA goes through this global base. A test that sets it leaves the closing to this
        // code, which also runs when an ASSERT ended the test early.
        if (OpenURLBase != nullptr) {
            CloseLibrary(OpenURLBase);
            OpenURLBase = nullptr;
        }
        standin::openurl::reset();
    }
};

TEST_F(OpenURLLibraryTest, OpensFromVersionSixUnlessMadeToFail)
{
    struct Library* base = OpenLibrary(OPENURLNAME, OPENURLVER);
    ASSERT_NE(base, nullptr);
    CloseLibrary(base);

    standin::openurl::failOpen();
    EXPECT_EQ(OpenLibrary(OPENURLNAME, OPENURLVER), nullptr);
    standin::openurl::failOpen(false);

    // A library opens when its version is at least the one asked for: 5 does not satisfy
    // OPENURLVER but does satisfy a request for 5.
    standin::openurl::setVersion(5);
    EXPECT_EQ(OpenLibrary(OPENURLNAME, OPENURLVER), nullptr);
    EXPECT_NE(base = OpenLibrary(OPENURLNAME, 5), nullptr);
    CloseLibrary(base);
}

TEST_F(OpenURLLibraryTest, AddressReachesTheLauncherUnchangedAndIsRecorded)
{
    OpenURLBase = OpenLibrary(OPENURLNAME, OPENURLVER);
    ASSERT_NE(OpenURLBase, nullptr);
    std::vector<std::string> launched;
    bool answer = true;
    // The captures are references, so setting answer to false later makes the same launcher
    // refuse.
    standin::openurl::setLauncher([&](const std::string& url) {
        launched.push_back(url);
        return answer;
    });

    const std::string tricky = "https://example.org/a b?x=\"1\";$(rm -rf ~)&y='2'";
    // The TAG_IGNORE entry is dropped from the record, which leaves two of the three tags before
    // TAG_DONE.
    struct TagItem options[] = {{URL_NewWindow, 1}, {TAG_IGNORE, 0}, {URL_Launch, 0}, {TAG_DONE, 0}};
    EXPECT_NE(URL_OpenA(tricky.c_str(), options), 0u);
    answer = false;
    EXPECT_EQ(URL_OpenA("https://example.org", nullptr), 0u);
    // Nothing to open, and a text that the opener would take for an option.
    EXPECT_EQ(URL_OpenA("", nullptr), 0u);
    EXPECT_EQ(URL_OpenA("--help", nullptr), 0u);

    // The empty text and "--help" were refused before the launcher saw them, yet they are recorded
    // as calls below.
    EXPECT_EQ(launched, (std::vector<std::string>{tricky, "https://example.org"}));
    EXPECT_EQ(standin::openurl::openedAddresses(),
              (std::vector<std::string>{tricky, "https://example.org", "", "--help"}));
    const auto calls = standin::openurl::calls();
    ASSERT_EQ(calls[0].tags.size(), 2u);
    EXPECT_EQ(calls[0].tags[0].ti_Tag, URL_NewWindow);
    EXPECT_EQ(calls[0].tags[1].ti_Tag, URL_Launch);
    EXPECT_TRUE(calls[1].tags.empty());
}

TEST_F(OpenURLLibraryTest, HostOpenerGetsTheAddressAsOneArgument)
{
    TemporaryDirectory directory;
    const std::string record = directory.file("arguments");
    // Prints each argument in its own brackets. The move at the end makes the record appear
    // complete, so the polling loop cannot read half of it, and mv needs its full path because
    // PATH will hold just this directory.
    directory.write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + record + ".tmp'\n/bin/mv '" +
                                    record + ".tmp' '" + record + "'\n");
    ASSERT_EQ(chmod(directory.file("xdg-open").c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", directory.path().c_str(), 1);

    standin::openurl::setLauncher(nullptr);
    OpenURLBase = OpenLibrary(OPENURLNAME, OPENURLVER);
    const std::string url = "https://example.org/x y;echo hi";
    const ULONG result = URL_OpenA(url.c_str(), nullptr);
    // Put back before the checks, so that a failed one cannot leave the changed PATH to later
    // tests.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_NE(result, 0u);

    std::string written;
    // The opener may still be running when URL_OpenA returns, so the record is awaited for up to
    // 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && written.empty(); ++i) {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        written = text.str();
        if (written.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // An address split at its spaces would give several bracketed lines, and one passed through a
    // shell would lose what follows the semicolon.
    EXPECT_EQ(written, "[" + url + "]\n");
}

TEST_F(OpenURLLibraryTest, NoOpenerMeansFailure)
{
    TemporaryDirectory empty;
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // The directory is empty, so no xdg-open can be found in it.
    setenv("PATH", empty.path().c_str(), 1);
    standin::openurl::setLauncher(nullptr);
    OpenURLBase = OpenLibrary(OPENURLNAME, OPENURLVER);
    const ULONG result = URL_OpenA("https://example.org", nullptr);
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(result, 0u);
}

}  // namespace
