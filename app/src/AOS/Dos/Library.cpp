#include "AOS/Dos/Library.hpp"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <dos/deleteindrawer.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/exall.h>
#include <exec/nodes.h>
#include <dos/readtoend.h>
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

constexpr ULONG scanBufferSize = 16384;

}  // namespace

std::string Library::ReadFile(const std::string& path)
{
    // Every byte, NULs included (git's NUL-ended listings), in a text that
    // holds no more than it needs: it is kept as long as its content is
    // shown. A read that fails midway keeps what came before.
    std::string text;
    FileHandleScope file(path, MODE_OLDFILE, false);
    if (file.handle() != 0)
        ::ReadToEnd(file.handle(), text);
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

bool Library::DeleteInDrawer(const std::string& drawer, const std::string& path)
{
    return ::DeleteInDrawer(drawer.c_str(), path.c_str()) != 0;
}

bool Library::MakeSoftLink(const std::string& name, const std::string& destination)
{
    return ::MakeLink(name.c_str(), const_cast<char*>(destination.c_str()), LINK_SOFT) != 0;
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
