#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <standin/clipboard.h>
#include <standin/exec.h>

#include "AOS/Exec/ClipboardDeviceScope.hpp"

namespace {

using AOS::Exec::ClipboardDeviceScope;

std::vector<UBYTE> bytes(const std::string& text)
{
    // The iterator pair picks the range constructor, so embedded zero bytes are kept and chars
    // above 127 become their unsigned values.
    return {text.begin(), text.end()};
}

// Gives the exception's text, or "" when construction succeeded; the scope is already destroyed
// again by then.
std::string thrownBy(bool throwOnError)
{
    try {
        ClipboardDeviceScope scope(throwOnError);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class ClipboardDeviceScopeTest : public testing::Test {
protected:
    void SetUp() override { standin::clipboard::reset(); }
    void TearDown() override
    {
        // An armed failure that a test did not use up would otherwise hit a later test in the same
        // process.
        standin::resetFailures();
        standin::clipboard::reset();
    }
};

TEST_F(ClipboardDeviceScopeTest, TextBecomesOneFtxtClip)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string clip;
    } cases[] = {
        // Odd length: one pad byte, counted in the FORM's size only.
        {"abc", "FORM\0\0\0\x10" "FTXT" "CHRS\0\0\0\x03" "abc\0"s},
        {"abcd", "FORM\0\0\0\x10" "FTXT" "CHRS\0\0\0\x04" "abcd"s},
        // Line feeds and bytes above 127 unchanged.
        {"a\nb\r\n\xe4\xff", "FORM\0\0\0\x14" "FTXT" "CHRS\0\0\0\x07" "a\nb\r\n\xe4\xff\0"s},
    };
    ClipboardDeviceScope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(scope.writeText(c.text));
        EXPECT_EQ(standin::clipboard::clip(), bytes(c.clip));
        EXPECT_EQ(standin::clipboard::clipText(), c.text);
    }

    // A length that needs all four bytes of its field, most significant first.
    const std::string large(0x10203, 'x');
    EXPECT_TRUE(scope.writeText(large));
    const auto clip = standin::clipboard::clip();
    // Fatal on a mismatch, since the iterators below would run past a shorter clip. 0x10203 is
    // odd, hence the pad byte; the FORM size is 12 + 0x10203 + 1 = 0x10210.
    ASSERT_EQ(clip.size(), 20u + 0x10203 + 1);
    EXPECT_EQ(std::vector<UBYTE>(clip.begin() + 4, clip.begin() + 8), (std::vector<UBYTE>{0, 1, 2, 0x10}));
    EXPECT_EQ(std::vector<UBYTE>(clip.begin() + 16, clip.begin() + 20), (std::vector<UBYTE>{0, 1, 2, 3}));
}

TEST_F(ClipboardDeviceScopeTest, EmptyTextLeavesTheClipboardAsItWas)
{
    standin::clipboard::setClip(bytes("before"));
    ClipboardDeviceScope scope;
    EXPECT_FALSE(scope.writeText(""));
    EXPECT_EQ(standin::clipboard::clip(), bytes("before"));
    EXPECT_EQ(standin::clipboard::clipCount(), 1u);
}

TEST_F(ClipboardDeviceScopeTest, FailedWritesAreReportedAndTakeNoClip)
{
    standin::clipboard::setClip(bytes("before"));
    ClipboardDeviceScope scope;
    standin::clipboard::failWrites();
    EXPECT_FALSE(scope.writeText("text"));
    standin::clipboard::failWrites(false);
    EXPECT_EQ(standin::clipboard::clip(), bytes("before"));

    // The clipboard device makes written data the current clip at the update, so a failure there
    // must also leave the old clip standing.
    standin::clipboard::failUpdates();
    EXPECT_FALSE(scope.writeText("text"));
    standin::clipboard::failUpdates(false);
    EXPECT_EQ(standin::clipboard::clip(), bytes("before"));

    // The next copy starts a fresh clip.
    EXPECT_TRUE(scope.writeText("after"));
    EXPECT_EQ(standin::clipboard::clipText(), "after");
}

TEST_F(ClipboardDeviceScopeTest, FailureTexts)
{
    standin::clipboard::failOpen();
    EXPECT_EQ(thrownBy(true),
              "AOS::Exec::ClipboardDeviceScope::ClipboardDeviceScope(bool) OpenDevice(\"clipboard.device\", ...) failed!");
    {
        // Without throwOnError the scope stays closed and writes nothing.
        ClipboardDeviceScope closed(false);
        EXPECT_FALSE(closed.isOpen());
        EXPECT_FALSE(closed.writeText("lost"));
    }
    standin::clipboard::failOpen(false);
    EXPECT_TRUE(standin::clipboard::clip().empty());

    const size_t ports = standin::liveMessagePorts();
    standin::failNext(standin::Failure::Port);
    // Passing false covers only a failed OpenDevice; a missing port or request still throws.
    EXPECT_EQ(thrownBy(false), "AOS::AmigaLib::MsgPortScope::MsgPortScope(bool) CreatePort(nullptr, 0) failed!");
    standin::failNext(standin::Failure::IORequest);
    EXPECT_EQ(thrownBy(false), "AOS::AmigaLib::IOClipReqScope::IOClipReqScope(MsgPort*, bool) CreateExtIO(..) failed!");
    EXPECT_EQ(standin::liveMessagePorts(), ports);  // the port went with the exception
}

TEST_F(ClipboardDeviceScopeTest, InstanceIsTriedAgainAfterAFailedOpen)
{
    standin::clipboard::failOpen();
    // This can throw only while no instance exists yet, so no earlier code in the process may have
    // obtained one.
    EXPECT_THROW(ClipboardDeviceScope::instance(), std::runtime_error);
    standin::clipboard::failOpen(false);

    ClipboardDeviceScope& scope = ClipboardDeviceScope::instance();
    EXPECT_EQ(&ClipboardDeviceScope::instance(), &scope);
    EXPECT_TRUE(scope.writeText("0123456789abcdef0123456789abcdef01234567"));
    EXPECT_EQ(standin::clipboard::clipText(), "0123456789abcdef0123456789abcdef01234567");
}

}  // namespace
