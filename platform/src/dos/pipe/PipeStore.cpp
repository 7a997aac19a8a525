#include "dos/pipe/PipeStore.h"

#include "exec/Resident.h"
#include "exec/WorkWhileWaiting.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

namespace standin::pipe {

namespace {

std::string keyOf(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

}  // namespace

PipeStore& PipeStore::instance()
{
    // Never destroyed: commands started in the background may still write
    // into their pipes while the program is ending.
    alignas(PipeStore) static unsigned char storage[sizeof(PipeStore)];
    static PipeStore* const store = ::new (storage) PipeStore();
    return *store;
}

std::shared_ptr<Pipe> PipeStore::openWriter(const std::string& name)
{
    const std::string key = keyOf(name);
    std::lock_guard lock(mutex_);
    auto& pipe = pipes_[key];
    if (!pipe) {
        pipe = std::make_shared<Pipe>(key);
    }
    pipe->addWriter();
    return pipe;
}

std::shared_ptr<Pipe> PipeStore::openReader(const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto found = pipes_.find(keyOf(name));
    if (found == pipes_.end()) {
        return nullptr;
    }
    found->second->addReader();
    return found->second;
}

bool PipeStore::exists(const std::string& name)
{
    std::lock_guard lock(mutex_);
    return pipes_.count(keyOf(name)) != 0;
}

void PipeStore::forgetIfDone(const Pipe* pipe)
{
    // Under the store's lock, so that no writer can open the pipe between
    // the test and the removal.
    std::lock_guard lock(mutex_);
    const auto found = pipes_.find(pipe->key_);
    if (found != pipes_.end() && found->second.get() == pipe && found->second->done()) {
        pipes_.erase(found);
    }
}

void Pipe::addWriter()
{
    std::lock_guard lock(mutex_);
    ++writers_;
}

void Pipe::addReader()
{
    std::lock_guard lock(mutex_);
    ++readers_;
    everRead_ = true;
}

namespace {

// Writes smaller than this are gathered into one chunk, so that a writer of
// many short lines does not leave a chunk per line.
constexpr std::size_t ChunkSize = 65536;

// A reader's text is made resident this far ahead of its end: one call for
// several writes, and little room resident beyond what is used.
constexpr std::size_t ResidentStep = std::size_t{64} << 10;

// From this capacity on, a text asks for huge pages.
constexpr std::size_t HugeText = std::size_t{4} << 20;

}  // namespace

void Pipe::write(const char* data, std::size_t length)
{
    if (length == 0) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (sink_ != nullptr && appendToSink(data, length)) {
            return;  // its reader waits for the last close, not for data
        }
        if (!chunks_.empty() && chunks_.back().size() + length <= ChunkSize) {
            chunks_.back().append(data, length);
        } else {
            std::string& chunk = chunks_.emplace_back();
            chunk.reserve(std::max(length, std::min(ChunkSize, 4 * length)));
            chunk.append(data, length);
        }
        unread_ += length;
        wake = waitingForData_ > 0;
    }
    if (wake) {
        changed_.notify_all();
    }
}

template <typename Done>
void Pipe::awaitChange(std::unique_lock<std::mutex>& lock, Done done)
{
    if (!exec::hasWorkWhileBlocked()) {
        changed_.wait(lock, done);
        return;
    }
    // The thread's own work runs between short waits, outside the lock.
    while (!changed_.wait_for(lock, std::chrono::milliseconds(15), done)) {
        lock.unlock();
        exec::doWorkWhileBlocked();
        lock.lock();
    }
}

std::size_t Pipe::read(char* data, std::size_t length)
{
    std::unique_lock lock(mutex_);
    if (unread_ == 0 && writers_ > 0) {
        ++waitingForData_;
        awaitChange(lock, [this] { return unread_ > 0 || writers_ == 0; });
        --waitingForData_;
    }
    std::size_t count = 0;
    while (count < length && !chunks_.empty()) {
        const std::string& chunk = chunks_.front();
        const std::size_t part = std::min(length - count, chunk.size() - readPosition_);
        std::memcpy(data + count, chunk.data() + readPosition_, part);
        count += part;
        readPosition_ += part;
        if (readPosition_ == chunk.size()) {
            chunks_.pop_front();
            readPosition_ = 0;
        }
    }
    unread_ -= count;
    return count;
}

namespace {

// Makes [from, to) of text's buffer resident, a step ahead of to where the
// buffer has room; resident is how far it already is, and becomes the end.
void makeReady(std::string& text, std::size_t& resident, std::size_t to)
{
    if (to > resident) {
        // Pages made resident in one call cost far less than a fault at the
        // first touch of each.
        const std::size_t end = std::min(text.capacity(), std::max(to, resident + ResidentStep));
        standin::detail::makeResident(text.data() + resident, text.data() + end);
        resident = end;
    }
}

// Gives the whole pages of the room beyond the text's end back to the
// system: a text kept long (what a command wrote, as long as it is shown)
// holds no more memory than its bytes, without the copy a shrink would cost.
void releaseRoom(std::string& text)
{
    if (text.capacity() - text.size() < ChunkSize) {
        return;
    }
    // The terminating NUL stays.
    const auto from = reinterpret_cast<std::uintptr_t>(text.data() + text.size() + 1);
    const auto to = reinterpret_cast<std::uintptr_t>(text.data() + text.capacity());
    const auto start = (from + standin::detail::PageSize - 1) & ~std::uintptr_t{standin::detail::PageSize - 1};
    const auto end = to & ~std::uintptr_t{standin::detail::PageSize - 1};
    if (end > start) {
        // Kept out of huge pages first: the kernel's collapsing of a text's
        // huge pages would otherwise fill the given-back room again.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_NOHUGEPAGE);
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

}  // namespace

bool Pipe::appendToSink(const char* data, std::size_t length)
{
    std::string& text = *sink_;
    const std::size_t needed = text.size() + length;
    if (needed > text.capacity()) {
        // Four times as large: what it holds is copied seldom, and every
        // copy lands in fresh memory, whose first touch is the dearest part
        // of taking a long output. The room beyond the end is never touched
        // (and given back at the end), so it costs address space only.
        std::string grown;
        try {
            grown.reserve(std::max(needed, 4 * text.capacity()));
        } catch (const std::bad_alloc&) {
            // What it holds stays; this write and the later ones wait in
            // chunks for the reader, which takes them after the last close.
            sink_ = nullptr;
            return false;
        }
        if (grown.capacity() >= HugeText) {
            standin::detail::adviseHugePages(grown.data(), grown.data() + grown.capacity());
        }
        std::size_t resident = 0;
        makeReady(grown, resident, needed);
        grown.append(text);
        text.swap(grown);
        sinkResident_ = resident;
    }
    makeReady(text, sinkResident_, needed);
    text.append(data, length);
    return true;
}

void Pipe::takeChunks(std::string& text)
{
    if (unread_ == 0) {
        return;
    }
    const std::size_t start = text.size();
    text.reserve(start + unread_);
    standin::detail::makeResident(text.data() + start, text.data() + start + unread_);
    for (const std::string& chunk : chunks_) {
        text.append(chunk, readPosition_);
        readPosition_ = 0;
    }
    chunks_.clear();
    unread_ = 0;
}

std::size_t Pipe::readArrived(std::string& text)
{
    std::unique_lock lock(mutex_);
    if (unread_ == 0 && writers_ > 0) {
        ++waitingForData_;
        awaitChange(lock, [this] { return unread_ > 0 || writers_ == 0; });
        --waitingForData_;
    }
    const std::size_t count = unread_;
    if (count > 0 && text.capacity() - text.size() < count) {
        // Doubled, so that a text fed piece by piece is copied seldom.
        std::string grown;
        grown.reserve(std::max(text.size() + count, 2 * text.capacity()));
        if (grown.capacity() >= HugeText) {
            standin::detail::adviseHugePages(grown.data(), grown.data() + grown.capacity());
        }
        standin::detail::makeResident(grown.data(), grown.data() + text.size());
        grown.append(text);
        text.swap(grown);
    }
    takeChunks(text);
    return count;
}

void Pipe::readRest(std::string& text)
{
    std::unique_lock lock(mutex_);
    // What came before the reader; the writes from now on follow it.
    takeChunks(text);
    if (writers_ > 0 && sink_ == nullptr) {
        sink_ = &text;
        sinkResident_ = text.size();
        awaitChange(lock, [this] { return writers_ == 0; });
        sink_ = nullptr;
        releaseRoom(text);
    } else {
        awaitChange(lock, [this] { return writers_ == 0; });
    }
    // What the text could not take, or what came while another reader took
    // the rest.
    takeChunks(text);
}

std::size_t Pipe::buffered()
{
    std::lock_guard lock(mutex_);
    return unread_;
}

bool Pipe::writersLeft()
{
    std::lock_guard lock(mutex_);
    return writers_ > 0;
}

void Pipe::closeWriter()
{
    {
        std::lock_guard lock(mutex_);
        --writers_;
    }
    changed_.notify_all();
    PipeStore::instance().forgetIfDone(this);
}

void Pipe::closeReader()
{
    {
        std::lock_guard lock(mutex_);
        --readers_;
    }
    PipeStore::instance().forgetIfDone(this);
}

bool Pipe::done()
{
    std::lock_guard lock(mutex_);
    return writers_ == 0 && readers_ == 0 && (everRead_ || unread_ == 0);
}

}  // namespace standin::pipe
