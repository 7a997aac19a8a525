#include "dos/pipe/PipeStore.h"

#include "exec/Resident.h"

#include <algorithm>
#include <cctype>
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

}  // namespace

void Pipe::write(const char* data, std::size_t length)
{
    if (length == 0) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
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

std::size_t Pipe::read(char* data, std::size_t length)
{
    std::unique_lock lock(mutex_);
    if (unread_ == 0 && writers_ > 0) {
        ++waitingForData_;
        changed_.wait(lock, [this] { return unread_ > 0 || writers_ == 0; });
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

void Pipe::readRest(std::string& text)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return writers_ == 0; });
    const std::size_t start = text.size();
    text.reserve(start + unread_);
    // Its pages made resident in one step: far cheaper than a fault at the
    // first touch of each, the dearest part of taking a long output.
    standin::detail::makeResident(text.data() + start, text.data() + start + unread_);
    for (const std::string& chunk : chunks_) {
        text.append(chunk, readPosition_);
        readPosition_ = 0;
    }
    chunks_.clear();
    unread_ = 0;
}

std::size_t Pipe::buffered()
{
    std::lock_guard lock(mutex_);
    return unread_;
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
