#include "dos/pipe/PipeStore.h"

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

void Pipe::write(const char* data, std::size_t length)
{
    {
        std::lock_guard lock(mutex_);
        data_.append(data, length);
    }
    changed_.notify_all();
}

std::size_t Pipe::read(char* data, std::size_t length)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return readPosition_ < data_.size() || writers_ == 0; });
    const std::size_t count = std::min(length, data_.size() - readPosition_);
    std::memcpy(data, data_.data() + readPosition_, count);
    readPosition_ += count;
    if (readPosition_ == data_.size()) {
        data_.clear();
        readPosition_ = 0;
    } else if (readPosition_ > 65536 && readPosition_ * 2 > data_.size()) {
        data_.erase(0, readPosition_);
        readPosition_ = 0;
    }
    return count;
}

std::size_t Pipe::buffered()
{
    std::lock_guard lock(mutex_);
    return data_.size() - readPosition_;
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
    return writers_ == 0 && readers_ == 0 && (everRead_ || readPosition_ == data_.size());
}

}  // namespace standin::pipe
