#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <devices/clipboard.h>
#include <proto/exec.h>
#include <standin/clipboard.h>

namespace {

// One open request on unit 0, as a program holds it.
class ClipboardDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::clipboard::reset();
        port = CreateMsgPort();
        ASSERT_NE(port, nullptr);
        io = reinterpret_cast<struct IOClipReq*>(CreateExtIO(port, sizeof(struct IOClipReq)));
        ASSERT_NE(io, nullptr);
        ASSERT_EQ(OpenDevice("clipboard.device", PRIMARY_CLIP, req(), 0), 0);
    }

    void TearDown() override
    {
        // TearDown runs even after a fatal failure in SetUp, so io is still null here when the
        // port or the request could not be made.
        if (io != nullptr) {
            CloseDevice(req());
            DeleteExtIO(req());
        }
        DeleteMsgPort(port);
        standin::clipboard::reset();
    }

    struct IORequest* req() { return reinterpret_cast<struct IORequest*>(io); }

    // Leaves io_ClipID and io_Offset alone, so they carry over from one command to the next. Set
    // both to 0 to start a new sequence.
    BYTE command(UWORD cmd, const void* data, ULONG length)
    {
        io->io_Command = cmd;
        io->io_Data = static_cast<STRPTR>(const_cast<void*>(data));
        io->io_Length = length;
        return DoIO(req());
    }

    struct MsgPort* port = nullptr;
    struct IOClipReq* io = nullptr;
};

TEST_F(ClipboardDeviceTest, WritesBecomeTheClipOnUpdateAndReadBack)
{
    standin::clipboard::setClip({'o', 'l', 'd'});

    io->io_ClipID = 0;
    io->io_Offset = 0;
    EXPECT_EQ(command(CMD_WRITE, "hello ", 6), 0);
    EXPECT_EQ(io->io_Actual, 6u);
    EXPECT_EQ(io->io_Offset, 6u);
    EXPECT_EQ(command(CMD_WRITE, "world", 5), 0);
    // Until the update the old clip stays.
    EXPECT_EQ(standin::clipboard::clip(), (std::vector<UBYTE>{'o', 'l', 'd'}));

    EXPECT_EQ(command(CMD_UPDATE, nullptr, 0), 0);
    const std::string expected = "hello world";
    EXPECT_EQ(standin::clipboard::clip(), std::vector<UBYTE>(expected.begin(), expected.end()));
    // The preset clip counts as the first, the updated one as the second.
    EXPECT_EQ(standin::clipboard::clipCount(), 2u);

    char buffer[32] = {};
    io->io_ClipID = 0;
    io->io_Offset = 0;
    EXPECT_EQ(command(CMD_READ, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(std::string(buffer, io->io_Actual), expected);
    EXPECT_EQ(command(CMD_READ, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(io->io_Actual, 0u);  // past the end
}

TEST_F(ClipboardDeviceTest, ErrorsLeaveTheClipAsItWas)
{
    standin::clipboard::setClip({'k', 'e', 'p', 't'});
    const auto before = standin::clipboard::clip();

    // An update with no clip written.
    io->io_ClipID = 0;
    EXPECT_NE(command(CMD_UPDATE, nullptr, 0), 0);

    standin::clipboard::failWrites();
    io->io_ClipID = 0;
    io->io_Offset = 0;
    EXPECT_NE(command(CMD_WRITE, "x", 1), 0);
    EXPECT_EQ(io->io_Actual, 0u);
    EXPECT_NE(command(CMD_UPDATE, nullptr, 0), 0);
    standin::clipboard::failWrites(false);

    EXPECT_EQ(command(CMD_NONSTD + 40, nullptr, 0), IOERR_NOCMD);
    EXPECT_EQ(standin::clipboard::clip(), before);
}

TEST(ClipboardDeviceOpenTest, OpenCanBeMadeToFail)
{
    standin::clipboard::failOpen();
    struct MsgPort* port = CreateMsgPort();
    auto* io = CreateExtIO(port, sizeof(struct IOClipReq));
    EXPECT_NE(OpenDevice("clipboard.device", 0, io, 0), 0);
    // Lifts the forced failure, so the same request can be opened.
    standin::clipboard::reset();
    EXPECT_EQ(OpenDevice("clipboard.device", 0, io, 0), 0);
    CloseDevice(io);
    DeleteExtIO(io);
    DeleteMsgPort(port);
}

TEST(ClipboardTextTest, ReadsTheCharactersOfAnFtxtForm)
{
    // The form's 16 bytes are 4 for FTXT, 8 for the chunk's header, 3 characters and 1 pad byte,
    // which is not part of the text.
    const std::vector<UBYTE> form = {'F', 'O', 'R', 'M', 0, 0, 0, 16, 'F', 'T', 'X', 'T',
                                     'C', 'H', 'R', 'S', 0, 0, 0, 3,  'a', 'b', 'c', 0};
    standin::clipboard::setClip(form);
    EXPECT_EQ(standin::clipboard::clipText(), "abc");

    standin::clipboard::setClip({'p', 'l', 'a', 'i', 'n'});
    EXPECT_EQ(standin::clipboard::clipText(), std::nullopt);
}

}  // namespace
