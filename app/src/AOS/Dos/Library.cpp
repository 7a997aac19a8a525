#include "AOS/Dos/Library.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/mman.h>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/exall.h>
#include <exec/nodes.h>
#include <proto/dos.h>

#include "AOS/Dos/DosListScope.hpp"
#include "AOS/Dos/DosObjectScope.hpp"
#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Exec/Library.hpp"
#include "AOS/Exec/MemScope.hpp"

// The members carry the names of the dos.library calls they wrap, so every
// platform call below is qualified with "::".

namespace AOS::Dos {

namespace {

// Large blocks: a big diff or status arrives in few reads.
constexpr ULONG readBufferSize = 65536;
// The room a longer text reserves at once: address room only, of which
// what is read takes memory.
constexpr std::size_t longTextRoom = std::size_t{64} << 20;
constexpr ULONG scanBufferSize = 16384;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Makes the next block of a reserved text resident, once it is within a
// block of being read into, in one call: far cheaper than a page fault for
// each of its pages, the dearest part of reading a big output. ready is how
// far the text has been made resident; only the reservation, whose pages
// are the text's own, is touched. A kernel that cannot populate leaves the
// pages to the faults.
void prepareBlock(std::string& text, std::size_t used, std::size_t& ready)
{
    if (used + readBufferSize <= ready)
        return;
    constexpr std::uintptr_t page = 4096;
    const std::size_t from = std::max(used, ready);
    const std::size_t to = std::min(from + readBufferSize, text.capacity());
    const auto start = reinterpret_cast<std::uintptr_t>(text.data() + from) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(text.data() + to) + page - 1) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    ready = to;
}

}  // namespace

std::string Library::ReadFile(const std::string& path)
{
    std::string text;
    FileHandleScope file(path, MODE_OLDFILE, false);
    if (file.handle() == 0)
        return text;

    // Read in blocks, not by lines: every byte arrives, NULs included (git's
    // NUL-ended listings). Most texts fit the first block. A longer one is
    // read on in place into room reserved for a big text: it is never copied
    // as it grows (the reservation takes no memory until it is written), and
    // each page of it is touched once, the dearest part of reading a big
    // output. Only a text beyond the room grows by copying.
    text.resize(readBufferSize);
    std::size_t used = 0;
    LONG count = 0;
    while (used < text.size() &&
           (count = ::Read(file.handle(), text.data() + used, static_cast<LONG>(text.size() - used))) > 0)
        used += static_cast<std::size_t>(count);
    if (count <= 0) {
        text.resize(used);
        text.shrink_to_fit();
        return text;
    }
    text.reserve(longTextRoom);
    std::size_t ready = 0;
    for (;;) {
        prepareBlock(text, used, ready);
        text.resize(used + readBufferSize);
        count = ::Read(file.handle(), text.data() + used, static_cast<LONG>(readBufferSize));
        if (count <= 0)
            break;
        used += static_cast<std::size_t>(count);
    }
    text.resize(used);
    return text;
}

bool Library::WriteFile(const std::string& path, const std::string& text)
{
    FileHandleScope file(path, MODE_NEWFILE, false);
    if (file.handle() == 0)
        return false;
    const bool written = ::FPuts(file.handle(), text.c_str()) == 0;
    // Buffered data reaches the file on Close: a full disk shows there.
    const bool closed = file.close();
    return written && closed;
}

BPTR Library::CreateDir(const std::string& path)
{
    return ::CreateDir(path.c_str());
}

bool Library::DeleteFile(const std::string& path)
{
    return ::DeleteFile(path.c_str()) != 0;
}

std::string Library::LastFailureText()
{
    char text[128];
    const LONG length = ::Fault(::IoErr(), nullptr, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length));
}

bool Library::Rename(const std::string& from, const std::string& to)
{
    return ::Rename(from.c_str(), to.c_str()) != 0;
}

DosList* Library::FindDosEntry(const std::string& name, ULONG flags)
{
    const DosListScope list(flags | LDF_READ);
    if (list.list() == nullptr)
        return nullptr;
    return ::FindDosEntry(list.list(), name.c_str(), flags);
}

bool Library::AssignAdd(const std::string& name, const std::string& target)
{
    LockScope lock(target, false);
    if (lock.lock == 0 || !lock.examined)
        return false;
    if (!::AssignAdd(name.c_str(), lock.lock))
        return false;
    lock.release();  // the assign owns it now
    return true;
}

std::string Library::GetCurrentDirName()
{
    char buffer[256];
    if (!::GetCurrentDirName(buffer, sizeof buffer))
        return {};
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

std::string Library::NameFromLock(BPTR lock)
{
    char buffer[512];
    if (!::NameFromLock(lock, buffer, sizeof buffer))
        return {};
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

std::vector<std::string> Library::ScanDirectory(const std::string& directory, const std::string& pattern,
                                                bool files)
{
    std::vector<std::string> names;
    const LockScope lock(directory, false);
    if (lock.lock == 0 || !lock.examined)
        return names;

    try {
        Exec::MemScope buffer(scanBufferSize, 0);
        DosObjectScope controlObject(DOS_EXALLCONTROL);
        ExAllControl* const control = controlObject.exAllControl();
        auto* const entries = static_cast<ExAllData*>(buffer.memory());

        const ULONG patternSize = static_cast<ULONG>((pattern.size() + 1) * 2);
        Exec::MemScope patternBuffer(pattern.empty() ? 0 : patternSize, 0);
        if (!pattern.empty()) {
            auto* compiled = static_cast<STRPTR>(patternBuffer.memory());
            if (::ParsePatternNoCase(pattern.c_str(), compiled, patternSize) < 0)
                return names;  // a pattern that does not compile matches nothing
            control->eac_MatchString = reinterpret_cast<UBYTE*>(compiled);
        }

        // Ends a scan left unfinished by an exception, before the control
        // and the buffers go.
        struct ScanEnd {
            BPTR lock;
            ExAllData* entries;
            ExAllControl* control;
            bool unfinished = false;
            ~ScanEnd()
            {
                if (unfinished)
                    ::ExAllEnd(lock, entries, scanBufferSize, ED_TYPE, control);
            }
        } scan{lock.lock, entries, control};

        // Every entry, however many: the scan goes on while ExAll says more.
        do {
            scan.unfinished = ::ExAll(lock.lock, entries, scanBufferSize, ED_TYPE, control) != 0;
            if (control->eac_Entries == 0)
                continue;
            for (const ExAllData* entry = entries; entry != nullptr; entry = entry->ed_Next) {
                if ((entry->ed_Type < 0) == files)
                    names.emplace_back(reinterpret_cast<const char*>(entry->ed_Name));
            }
        } while (scan.unfinished);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    return names;
}

Process* Library::ThisProcess()
{
    Task* const task = Exec::Library::FindTask();
    if (task == nullptr || task->tc_Node.ln_Type != NT_PROCESS)
        return nullptr;
    return reinterpret_cast<Process*>(task);
}

Process* Library::FindProcess(const std::string& name)
{
    Task* const task = Exec::Library::FindTask(name);
    if (task == nullptr || task->tc_Node.ln_Type != NT_PROCESS)
        return nullptr;
    return reinterpret_cast<Process*>(task);
}

CommandLineInterface* Library::Cli()
{
    if (ThisProcess() == nullptr)
        return nullptr;
    return ::Cli();
}

}  // namespace AOS::Dos
