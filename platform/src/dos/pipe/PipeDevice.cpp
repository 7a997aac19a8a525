/*
 * Makes the pipes of PipeStore usable as files of the PIPE device. An open gives one PipeEnd,
 * either reading or writing, which the store has already counted; the data and the waiting are in
 * Pipe. Closing or destroying the end lowers that count once, which lets readers see the end of
 * the data and the store drop the pipe.
 */
#include "dos/pipe/PipeDevice.h"

#include <algorithm>
#include <mutex>

#include "dos/FileHandle.h"
#include "dos/pipe/PipeStore.h"
#include "exec/WorkWhileWaiting.h"

namespace standin::pipe {

namespace {

class PipeEnd : public dos::HandleObject {
public:
    PipeEnd(std::shared_ptr<Pipe> pipe, bool writer) : pipe_(std::move(pipe)), writer_(writer) {}
    ~PipeEnd() override { release(); }

    LONG read(void* buffer, LONG length, LONG& error) override
    {
        if (writer_ || length < 0) {
            error = ERROR_READ_PROTECTED;
            return -1;
        }
        // A read that would block first does the work left over. The state may change before the
        // read below, which does not matter, as Pipe::read tests it again under its lock.
        if (length > 0 && pipe_->buffered() == 0 && pipe_->writersLeft()) {
            exec::doWorkLeftBeforeWaiting();
        }
        return static_cast<LONG>(pipe_->read(static_cast<char*>(buffer), static_cast<std::size_t>(length)));
    }

    bool readToEnd(std::string& text, LONG& error) override
    {
        if (writer_) {
            error = ERROR_READ_PROTECTED;
            return false;
        }
        if (pipe_->writersLeft()) {
            exec::doWorkLeftBeforeWaiting();
        }
        pipe_->readRest(text);
        return true;
    }

    LONG readArrived(std::string& text, LONG& error) override
    {
        if (writer_) {
            error = ERROR_READ_PROTECTED;
            return -1;
        }
        const std::size_t count = pipe_->readArrived(text);
        // Only the returned number is capped: when 3 GB have arrived, text holds them all and the
        // result is 2147483647.
        return static_cast<LONG>(std::min<std::size_t>(count, 0x7fffffff));
    }

    LONG write(const void* buffer, LONG length, LONG& error) override
    {
        if (!writer_ || length < 0) {
            error = ERROR_WRITE_PROTECTED;
            return -1;
        }
        // Does not wait for a reader: the pipe keeps what is written, so the full length is
        // returned.
        pipe_->write(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
        return length;
    }

    bool close(LONG& error) override
    {
        (void)error;
        release();
        return true;
    }

private:
    void release()
    {
        if (pipe_) {
            if (writer_) {
                pipe_->closeWriter();
            } else {
                pipe_->closeReader();
            }
            // Let go only after the close call: the store may drop its reference there, and this
            // one keeps the Pipe alive until the call returns. The empty pointer makes a second
            // release, as from the destructor after a close, do nothing.
            pipe_.reset();
        }
    }

    std::shared_ptr<Pipe> pipe_;
    bool writer_;
};

}  // namespace

void ensurePipeDevice()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        dos::registerDevice("PIPE", [](const std::string& rest, LONG mode,
                                       LONG& error) -> std::unique_ptr<dos::HandleObject> {
            auto& store = PipeStore::instance();
            if (mode == MODE_OLDFILE) {
                auto pipe = store.openReader(rest);
                if (!pipe) {
                    error = ERROR_OBJECT_NOT_FOUND;
                    return nullptr;
                }
                return std::make_unique<PipeEnd>(std::move(pipe), false);
            }
            // Every other mode writes, and openWriter makes the pipe if there is none.
            return std::make_unique<PipeEnd>(store.openWriter(rest), true);
        });
    });
}

}  // namespace standin::pipe

namespace {

// PIPE: is there from the start: a program opens its pipes before it starts
// the command that writes into them.
const bool pipeDeviceAtStart = (standin::pipe::ensurePipeDevice(), true);

}  // namespace
