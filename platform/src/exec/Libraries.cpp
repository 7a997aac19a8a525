/*
 * Keeps a table from lower-case library names to a base and a version, from which OpenLibrary
 * answers. The built-in bases enter it when the table is first used; registerLibrary and
 * unregisterLibrary change it later. Opening asks for a planned failure first, then looks up the
 * name, checks the version and counts the open in the base itself. The table's mutex guards both
 * the map and the open counts.
 */
#include <map>
#include <mutex>

#include <proto/exec.h>
#include <proto/dos.h>
#include <proto/asl.h>
#include <proto/datatypes.h>
#include <proto/icon.h>
#include "exec/Failures.h"
#include "exec/Registry.h"

// The bases of the libraries the stand-in itself provides.
namespace {
ExecBase execBase{};
DosLibrary dosBase{};
Library aslBase{};
Library dataTypesBase{};
Library iconBase{};
Library workbenchBase{};
// Opened by the console handler; their functions are plain calls here.
Library utilityBase{};
Library keymapBase{};
Library iffParseBase{};

struct Entry {
    UWORD version;
    Library* base;
};

struct Libraries {
    std::mutex mutex;
    std::map<std::string, Entry> byName;  // lower-case names
};

void setUp(Library* base, const char* name, UWORD version) {
    base->lib_Node.ln_Type = NT_LIBRARY;
    base->lib_Node.ln_Name = const_cast<char*>(name);
    base->lib_Version = version;
}

Libraries& libraries() {
    static Libraries* libs = [] {
        auto* l = new Libraries;
        auto add = [l](const char* name, UWORD version, Library* base) {
            setUp(base, name, version);
            l->byName[name] = Entry{version, base};
        };
        add("exec.library", 50, &execBase.LibNode);
        add("dos.library", 50, &dosBase.dl_lib);
        add("asl.library", 50, &aslBase);
        add("datatypes.library", 50, &dataTypesBase);
        add("icon.library", 50, &iconBase);
        add("workbench.library", 50, &workbenchBase);
        add("utility.library", 50, &utilityBase);
        add("keymap.library", 50, &keymapBase);
        add("iffparse.library", 50, &iffParseBase);
        return l;
    }();
    return *libs;
}

}  // namespace

// These point at the bases from the start, but names, types and versions are filled in when
// libraries() first runs.
struct ExecBase* SysBase = &execBase;
struct DosLibrary* DOSBase = &dosBase;
struct Library* AslBase = &aslBase;
struct Library* DataTypesBase = &dataTypesBase;
struct Library* IconBase = &iconBase;
struct Library* KeymapBase = &keymapBase;

namespace standin::exec {

void registerLibrary(const std::string& name, UWORD version, struct Library* base) {
    Libraries& libs = libraries();
    std::lock_guard lock(libs.mutex);
    auto slot = libs.byName.insert_or_assign(detail::lower(name), Entry{version, base}).first;
    // Map keys do not move when other entries change, so the pointer holds as long as this entry
    // does.
    if (!base->lib_Node.ln_Name) base->lib_Node.ln_Name = const_cast<char*>(slot->first.c_str());
    base->lib_Node.ln_Type = NT_LIBRARY;
    base->lib_Version = version;
}

void unregisterLibrary(const std::string& name) {
    Libraries& libs = libraries();
    std::lock_guard lock(libs.mutex);
    libs.byName.erase(detail::lower(name));
}

}  // namespace standin::exec

struct Library* OpenLibrary(CONST_STRPTR libName, ULONG version) {
    if (!libName) return nullptr;
    std::string name = standin::detail::lower(libName);
    if (standin::detail::libraryOpenFails(name)) return nullptr;
    Libraries& libs = libraries();
    std::lock_guard lock(libs.mutex);
    auto it = libs.byName.find(name);
    if (it == libs.byName.end()) return nullptr;
    UWORD reported = it->second.version;
    // Leaves reported alone when no override is set. With 50 registered and an override of 39, a
    // request for 40 gets null and one for 39 succeeds. The failures' mutex is taken inside the
    // table's here, so nesting them the other way round could deadlock.
    standin::detail::libraryVersionOverride(name, reported);
    if (reported < version) return nullptr;
    Library* base = it->second.base;
    // Written at each successful open, so a base does not keep an override that has since been
    // reset.
    base->lib_Version = reported;
    ++base->lib_OpenCnt;
    return base;
}

void CloseLibrary(struct Library* library) {
    if (!library) return;
    std::lock_guard lock(libraries().mutex);
    if (library->lib_OpenCnt) --library->lib_OpenCnt;
}
