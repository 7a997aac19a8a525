#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dos/pipe/PipeStore.h"

using standin::pipe::PipeStore;

namespace {

std::string readAll(standin::pipe::Pipe& pipe)
{
    std::string text;
    char buffer[1000];
    while (const auto count = pipe.read(buffer, sizeof buffer)) {
        text.append(buffer, count);
    }
    return text;
}

TEST(PipeStore, WriterNeverBlocksAndDataOutlivesTheWriter)
{
    auto& store = PipeStore::instance();
    auto writer = store.openWriter("flood");
    const std::string block(1 << 20, 'e');
    for (int i = 0; i < 8; ++i) {
        writer->write(block.data(), block.size());
    }
    writer->closeWriter();
    writer.reset();

    auto reader = store.openReader("FLOOD");  // names ignore case
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(readAll(*reader).size(), 8u << 20);
    reader->closeReader();
    EXPECT_FALSE(store.exists("flood"));
}

// Writes of every size, small ones gathered and large ones kept apart,
// read back in pieces that straddle them: every byte arrives in order, and
// the pipe holds only what is still unread.
TEST(PipeStore, BytesArriveInOrderAcrossWritesAndReadsOfAnySize)
{
    auto& store = PipeStore::instance();
    auto writer = store.openWriter("sizes");
    auto reader = store.openReader("sizes");
    ASSERT_NE(reader, nullptr);
    std::string written;
    std::string read;
    const std::size_t writes[] = {1, 3, 65535, 1, 65536, 70000, 7, 200000, 2};
    const std::size_t reads[] = {2, 65536, 5, 100000, 1, 999};
    std::size_t r = 0;
    for (const std::size_t size : writes) {
        std::string piece(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            piece[i] = static_cast<char>('a' + (written.size() + i) % 26);
        }
        writer->write(piece.data(), piece.size());
        written += piece;
        EXPECT_EQ(reader->buffered(), written.size() - read.size());
        std::string buffer(reads[r++ % std::size(reads)], '\0');
        read.append(buffer.data(), reader->read(buffer.data(), buffer.size()));
    }
    writer->closeWriter();
    read += readAll(*reader);
    EXPECT_EQ(read, written);
    EXPECT_EQ(reader->buffered(), 0u);
    reader->closeReader();
}

TEST(PipeStore, ReaderWaitsForDataUntilTheLastWriterCloses)
{
    auto& store = PipeStore::instance();
    auto first = store.openWriter("two");
    auto second = store.openWriter("two");
    auto reader = store.openReader("two");
    ASSERT_NE(reader, nullptr);
    auto text = std::async(std::launch::async, [&] { return readAll(*reader); });

    first->write("a", 1);
    first->closeWriter();
    EXPECT_EQ(text.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    second->write("b", 1);
    second->closeWriter();
    ASSERT_EQ(text.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(text.get(), "ab");
    reader->closeReader();
}

// A write wakes a reader that waits for data (and only such a reader:
// one that waits for the rest is woken by the last close).
TEST(PipeStore, AWaitingReadGetsEachWriteWhileTheWriterStaysOpen)
{
    auto& store = PipeStore::instance();
    auto writer = store.openWriter("awake");
    auto reader = store.openReader("awake");
    ASSERT_NE(reader, nullptr);
    for (const std::string part : {"first", "second"}) {
        auto got = std::async(std::launch::async, [&] {
            char buffer[100];
            return std::string(buffer, reader->read(buffer, sizeof buffer));
        });
        EXPECT_EQ(got.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
        writer->write(part.data(), part.size());
        ASSERT_EQ(got.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(got.get(), part);
    }
    auto rest = std::async(std::launch::async, [&] {
        std::string text;
        reader->readRest(text);
        return text;
    });
    writer->write("tail", 4);
    EXPECT_EQ(rest.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    writer->closeWriter();
    ASSERT_EQ(rest.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(rest.get(), "tail");
    reader->closeReader();
}

// Waits until the pipe holds nothing (a reader took what it held).
bool drained(standin::pipe::Pipe& pipe)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pipe.buffered() != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Whole pages of [from, to) that are resident.
std::size_t residentPages(const char* from, const char* to)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
    if (end <= start) {
        return 0;
    }
    std::vector<unsigned char> states((end - start) / page);
    if (::mincore(reinterpret_cast<void*>(start), end - start, states.data()) != 0) {
        return states.size();
    }
    std::size_t resident = 0;
    for (const unsigned char state : states) {
        resident += state & 1;
    }
    return resident;
}

// A reader of the rest takes what was there before it came, then each
// write as it is made (the pipe keeps no copy meanwhile), after what its
// text held, in order, through writes of every size and a text that grows
// past the huge-page bound; the room the text has beyond its end holds no
// memory once the writer has gone.
TEST(PipeStore, AReaderOfTheRestTakesEachWriteAsItIsMade)
{
    auto& store = PipeStore::instance();
    auto writer = store.openWriter("rest");
    auto reader = store.openReader("rest");
    ASSERT_NE(reader, nullptr);
    std::string written = "early;";
    writer->write(written.data(), written.size());
    std::string text = "held;";
    auto rest = std::async(std::launch::async, [&] { reader->readRest(text); });
    // Closes the writer also when a check fails, so that the reader ends.
    struct Closer {
        std::shared_ptr<standin::pipe::Pipe> pipe;
        ~Closer()
        {
            if (pipe) {
                pipe->closeWriter();
            }
        }
    } closer{writer};
    ASSERT_TRUE(drained(*reader)) << "the reader did not take what came before it";

    const std::size_t sizes[] = {1, 65536, 3, 70001, 1 << 20, 5, 3 << 20, 65535, 6 << 20, 17};
    for (const std::size_t size : sizes) {
        std::string piece(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            piece[i] = static_cast<char>((written.size() + i) * 7 % 251);
        }
        writer->write(piece.data(), piece.size());
        written += piece;
        EXPECT_EQ(reader->buffered(), 0u) << "after a write of " << size;
    }
    EXPECT_EQ(rest.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    closer.pipe.reset();
    writer->closeWriter();
    ASSERT_EQ(rest.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    rest.get();
    ASSERT_EQ(text.size(), 5 + written.size());
    EXPECT_TRUE(text == "held;" + written);
    EXPECT_EQ(residentPages(text.data() + text.size() + 1, text.data() + text.capacity()), 0u);
    reader->closeReader();
    EXPECT_FALSE(store.exists("rest"));
}

// A partial read waiting beside a reader of the rest is not left waiting:
// it ends at the last close, and between them the two readers got every
// byte once.
TEST(PipeStore, APartialReadBesideAReaderOfTheRestEndsAtTheLastClose)
{
    auto& store = PipeStore::instance();
    auto writer = store.openWriter("both");
    auto partialReader = store.openReader("both");
    auto restReader = store.openReader("both");
    ASSERT_NE(partialReader, nullptr);
    ASSERT_NE(restReader, nullptr);
    auto partial = std::async(std::launch::async, [&] { return readAll(*partialReader); });
    auto rest = std::async(std::launch::async, [&] {
        std::string text;
        restReader->readRest(text);
        return text;
    });
    const std::string block(100000, 'p');
    for (int i = 0; i < 20; ++i) {
        writer->write(block.data(), block.size());
    }
    writer->closeWriter();
    ASSERT_EQ(partial.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_EQ(rest.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(partial.get().size() + rest.get().size(), 20 * block.size());
    partialReader->closeReader();
    restReader->closeReader();
    EXPECT_FALSE(store.exists("both"));
}

TEST(PipeStore, UnknownOrEmptyClosedPipeCannotBeOpenedForReading)
{
    auto& store = PipeStore::instance();
    EXPECT_EQ(store.openReader("never.written"), nullptr);
    // Opened and closed without a byte: nothing to keep, a later reader
    // finds no pipe and so reads nothing rather than waiting.
    store.openWriter("empty")->closeWriter();
    EXPECT_EQ(store.openReader("empty"), nullptr);
}

}  // namespace
