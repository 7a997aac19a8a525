#ifndef STANDIN_DOS_PIPE_PIPESTORE_H
#define STANDIN_DOS_PIPE_PIPESTORE_H

// The named in-process pipes behind PIPE:.
//
// Writing never blocks: everything written is kept in memory until it is
// read, also after the last writer has closed. It is kept in chunks that go
// as they are read, so a pipe holds only what is still unread and never a
// doubled copy of it. A read waits until data is
// there or no writer is left (end of file). While a reader takes the rest
// (readRest), the writes go straight into its text instead of the chunks:
// a long output is copied once, while it is written, not kept in chunks and
// copied again after the last close. Opening a name for writing
// creates the pipe; opening for reading needs an existing pipe (so a reader
// can never wait for a writer that will not come). A pipe is forgotten once
// nobody holds it and it is either empty or has been read.
// Names are compared without regard to case.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace standin::pipe {

class Pipe;

class PipeStore {
public:
    static PipeStore& instance();

    // Null when a reader asks for a pipe that does not exist.
    std::shared_ptr<Pipe> openWriter(const std::string& name);
    std::shared_ptr<Pipe> openReader(const std::string& name);

    // Called by a pipe when one of its holders has gone.
    void forgetIfDone(const Pipe* pipe);

    bool exists(const std::string& name);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Pipe>> pipes_;
};

class Pipe {
public:
    explicit Pipe(std::string key) : key_(std::move(key)) {}

    void write(const char* data, std::size_t length);
    // Up to length bytes; 0 at end of file.
    std::size_t read(char* data, std::size_t length);
    // Appends everything unread to text, and every write until no writer
    // is left; returns then. The writers append to text themselves
    // meanwhile; a partial reader at the same time gets end of file once
    // the writers have gone. A large text is backed by huge pages; the
    // pages of the room it has beyond its end are given back.
    void readRest(std::string& text);
    // Appends everything unread to text, waiting for the first byte while
    // a writer is left; the count appended, 0 at end of file. The text
    // grows by doubling, its new room made resident as it is filled.
    std::size_t readArrived(std::string& text);
    void closeWriter();
    void closeReader();

    std::size_t buffered();
    // Whether a writer is still there: a read of the rest waits for it,
    // and so does a read of an empty pipe.
    bool writersLeft();

private:
    friend class PipeStore;
    void addWriter();
    void addReader();
    bool done();
    // Appends to the text of the reader of the rest; false (nothing
    // appended) when it cannot grow.
    bool appendToSink(const char* data, std::size_t length);
    void takeChunks(std::string& text);
    // Waits on changed_ until done() holds, doing the thread's work while
    // blocked (exec/WorkWhileWaiting.h) meanwhile.
    template <typename Done>
    void awaitChange(std::unique_lock<std::mutex>& lock, Done done);

    std::string key_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> chunks_;
    std::size_t readPosition_ = 0;  // within the first chunk
    std::size_t unread_ = 0;
    // Readers waiting in read() for the next bytes: only they are woken by
    // a write. A reader of the rest waits for the last writer's close
    // alone, so a long output costs it no wake-up per write (each one a
    // context switch that took a core from the writer and its program).
    int waitingForData_ = 0;
    // The text of the reader of the rest while it waits; writes go there.
    std::string* sink_ = nullptr;
    std::size_t sinkResident_ = 0;  // bytes from its start made resident
    int writers_ = 0;
    int readers_ = 0;
    bool everRead_ = false;
};

}  // namespace standin::pipe

#endif
