#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <libraries/openurl.h>
#include <standin/openurl.h>

#include "AOS/OpenURLBaseScope.hpp"
#include "AOS/OpenURLBuilder.hpp"

namespace {

// Returns "" when nothing was thrown. Exceptions of another kind pass through and fail the test.
std::string thrownByAction(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class OpenURLBaseScopeTest : public testing::Test {
protected:
    void SetUp() override { standin::openurl::reset(); }
    void TearDown() override { standin::openurl::reset(); }
};

TEST_F(OpenURLBaseScopeTest, OneScopeAtATime)
{
    const std::string alreadyOpen = "OpenURLBaseScope::OpenURLBaseScope(bool) openurl.library already open!";
    {
        OpenURLBaseScope scope(false);
        EXPECT_TRUE(OpenURLBaseScope::isOpen());
        EXPECT_NE(OpenURLBaseScope::base(), nullptr);
        EXPECT_EQ(thrownByAction([] { OpenURLBaseScope second(false); }), alreadyOpen);
        // The flag true excuses a library that cannot be opened, not a second scope.
        EXPECT_EQ(thrownByAction([] { OpenURLBaseScope second(true); }), alreadyOpen);
        EXPECT_TRUE(OpenURLBaseScope::isOpen());  // the refused one took nothing
    }
    EXPECT_FALSE(OpenURLBaseScope::isOpen());

    // Opening succeeds again because the end of the first scope has closed the library.
    OpenURLBaseScope again(false);
    EXPECT_TRUE(OpenURLBaseScope::isOpen());
}

TEST_F(OpenURLBaseScopeTest, MissingOrOldLibrary)
{
    const std::string failed = "OpenURLBaseScope::OpenURLBaseScope(bool) failed to open openurl.library";
    const std::function<void()> makeFail[] = {
        [] { standin::openurl::failOpen(); },
        [] { standin::openurl::setVersion(5); },
    };
    for (const auto& fail : makeFail) {
        // Clears the failure of the previous pass, so each way of failing is tested by itself.
        standin::openurl::reset();
        fail();
        EXPECT_EQ(thrownByAction([] { OpenURLBaseScope scope(false); }), failed);
        EXPECT_FALSE(OpenURLBaseScope::isOpen());

        // With true the same failure leaves a closed scope instead of throwing.
        OpenURLBaseScope optional(true);
        EXPECT_FALSE(OpenURLBaseScope::isOpen());
    }
}

TEST_F(OpenURLBaseScopeTest, ClosedScopeDoesNotCloseALaterOne)
{
    // The order matters: one scope fails to open, a second succeeds, then the first is destroyed.
    // Its destructor must see that it opened nothing and leave the library to the second.
    standin::openurl::failOpen();
    auto closed = std::make_unique<OpenURLBaseScope>(true);
    standin::openurl::failOpen(false);
    OpenURLBaseScope open(false);
    closed.reset();
    EXPECT_TRUE(OpenURLBaseScope::isOpen());
}

TEST_F(OpenURLBaseScopeTest, OpenURLHandsTheAddressOverUnchanged)
{
    OpenURLBaseScope scope(false);
    // The umlaut and the blank must arrive as they are, without percent escapes.
    const std::string url = "https://example.org/team/repo/compare/main...feature/ä b";
    EXPECT_TRUE(openURL(url));
    standin::openurl::recordOnly(false);
    EXPECT_FALSE(openURL(url));
    EXPECT_FALSE(openURL(""));
    EXPECT_EQ(standin::openurl::openedAddresses(), (std::vector<std::string>{url, url, ""}));
    EXPECT_TRUE(standin::openurl::calls()[0].tags.empty());
}

TEST_F(OpenURLBaseScopeTest, BuilderPassesItsOptions)
{
    OpenURLBaseScope scope(false);
    OpenURLBuilder builder;
    // The tags are sent in the order of these calls, with true and false as 1 and 0.
    builder.tagNewWindow(true).tagShow(false);
    EXPECT_TRUE(builder.open("https://example.org"));

    const auto calls = standin::openurl::calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].tags.size(), 2u);
    EXPECT_EQ(calls[0].tags[0].ti_Tag, URL_NewWindow);
    EXPECT_EQ(calls[0].tags[0].ti_Data, 1u);
    EXPECT_EQ(calls[0].tags[1].ti_Tag, URL_Show);
    EXPECT_EQ(calls[0].tags[1].ti_Data, 0u);
    // An option can be set once per builder: tagShow was already given, and a second call throws
    // even with another value and after open.
    EXPECT_THROW(builder.tagShow(true), std::invalid_argument);
}

}  // namespace
