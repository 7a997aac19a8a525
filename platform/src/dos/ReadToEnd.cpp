// Reading a file to its end into one text (ReadToEnd, dos/readtoend.h), for
// the objects that do not know their length beforehand and for plain files.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

#include "dos/FileHandle.h"

namespace standin::dos {

namespace {

// One read asks for at least this much: a long output arrives in few reads.
constexpr std::size_t Block = 65536;
// A text read in blocks gives back its room when more than this is unused.
constexpr std::size_t Slack = 65536;

// Room for at least one more block. The text doubles, so that a long one is
// copied only a few times; where the double cannot be had, one block more
// is asked for instead, and then whatever there is still to be had.
void makeRoom(std::string& text)
{
    const std::size_t used = text.size();
    try {
        text.reserve(used + std::max(Block, used));
    } catch (const std::bad_alloc&) {
        text.reserve(used + Block);
    }
}

}  // namespace

bool HandleObject::readToEnd(std::string& text, LONG& error)
{
    bool readAll = true;
    for (;;) {
        std::size_t used = text.size();
        if (text.capacity() == used) {
            makeRoom(text);
        }
        text.resize(text.capacity());
        const std::size_t room = std::min<std::size_t>(text.size() - used, 0x7fffffff);
        const LONG count = read(text.data() + used, static_cast<LONG>(room), error);
        if (count > 0) {
            used += static_cast<std::size_t>(count);
        }
        text.resize(used);
        if (count <= 0) {
            readAll = count == 0;
            break;
        }
    }
    if (text.capacity() - text.size() > Slack) {
        text.shrink_to_fit();
    }
    return readAll;
}

LONG HandleObject::readArrived(std::string& text, LONG& error)
{
    const std::size_t used = text.size();
    if (text.capacity() - used < Block) {
        makeRoom(text);
    }
    text.resize(text.capacity());
    const std::size_t room = std::min<std::size_t>(text.size() - used, 0x7fffffff);
    const LONG count = read(text.data() + used, static_cast<LONG>(room), error);
    text.resize(used + static_cast<std::size_t>(std::max<LONG>(count, 0)));
    return count;
}

bool HostFileObject::readToEnd(std::string& text, LONG& error)
{
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t position = ::lseek(fd_, 0, SEEK_CUR);
        if (position >= 0 && status.st_size > position) {
            // One byte more than the length left, so that the read which
            // finds the end has room and the text need not grow for it.
            text.reserve(text.size() + static_cast<std::size_t>(status.st_size - position) + 1);
        }
    }
    return HandleObject::readToEnd(text, error);
}

}  // namespace standin::dos
