/*
 * Reads a bounded part of a plain file and sorts failures to open it by their IoErr() code. A
 * caller looks at kind first, then at reason, since a plain file that could not be opened or read
 * also has kind Regular.
 */
#include "AOS/Dos/RegularFile.hpp"

#include <vector>

#include <dos/dos.h>
#include <dos/regularfile.h>
#include <proto/dos.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"

namespace AOS::Dos::RegularFile {

// Codes not listed count as a plain file that failed, which makes read add the fault text.
Kind kindOf(long ioError)
{
    switch (ioError) {
    case ERROR_OBJECT_NOT_FOUND:
    case ERROR_DIR_NOT_FOUND:
        return Kind::Missing;
    case ERROR_IS_SOFT_LINK:
        return Kind::Link;
    case ERROR_OBJECT_WRONG_TYPE:
        return Kind::Other;
    default:
        return Kind::Regular;
    }
}

Reading read(const std::string& platformPath, std::size_t limit)
{
    Reading reading;
    FileHandleScope file(OpenRegularFile(platformPath.c_str()));
    if (file.handle() == 0) {
        reading.kind = kindOf(IoErr());
        if (reading.kind == Kind::Regular)
            reading.reason = Library::LastFailureText();
        return reading;
    }
    reading.kind = Kind::Regular;
    // Read in blocks up to one byte beyond the limit, which tells a longer
    // file: a huge file costs no more than its limit.
    std::string& text = reading.text;
    std::vector<char> block(65536);
    while (text.size() <= limit) {
        const std::size_t remaining = limit - text.size();
        // With a limit of 100000 the first full read takes 65536 bytes and the next asks for
        // 34465, one more than remains. Adding 1 only when less than a block remains keeps the
        // largest limit from overflowing.
        const std::size_t wanted = remaining >= block.size() ? block.size() : remaining + 1;
        const LONG count = Read(file.handle(), block.data(), static_cast<LONG>(wanted));
        if (count < 0) {
            // The text read so far is kept beside the reason, and cut stays false.
            reading.reason = Library::LastFailureText();
            return reading;
        }
        if (count == 0)
            break;
        text.append(block.data(), static_cast<std::size_t>(count));
    }
    reading.cut = text.size() > limit;
    if (reading.cut)
        text.resize(limit);
    return reading;
}

std::string linkTarget(const std::string& platformPath)
{
    std::vector<char> text(4096);
    const LONG length = ReadLinkText(platformPath.c_str(), text.data(), static_cast<LONG>(text.size()));
    return length < 0 ? std::string() : std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace AOS::Dos::RegularFile
