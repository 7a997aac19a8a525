/*
 * Hands out file requester records, keeps their texts alive and takes them back. AllocAslRequest
 * builds a record from tags and enters it in the set of live ones; setAnswer later replaces its
 * drawer and file, and FreeAslRequest removes and deletes it. One mutex guards the set, and both
 * later calls look the pointer up there before using it, so an unknown one is ignored.
 */
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <proto/asl.h>
#include <proto/exec.h>
#include "exec/Failures.h"

// A file requester record and the texts it owns. Showing it is the toolkit's
// business; it stores the answer with standin::asl::setAnswer.
namespace {

struct Request {
    // Stays first, so that the address the caller holds is also the Request's address.
    FileRequester fr{};
    std::string file;
    std::string drawer;
    std::string title;
    std::string pattern;
};

std::mutex& mutex() {
    // Allocated and left undeleted, so it still works while other statics are destroyed at exit.
    static std::mutex* m = new std::mutex;
    return *m;
}

std::set<Request*>& live() {
    static auto* s = new std::set<Request*>;
    return *s;
}

// Must run after a change to the strings: assigning one can move its buffer and leave the public
// pointers dangling.
void point(Request& r) {
    r.fr.fr_File = r.file.data();
    r.fr.fr_Drawer = r.drawer.data();
    r.fr.fr_TitleText = r.title.data();
    r.fr.fr_Pattern = r.pattern.data();
}

}  // namespace

namespace standin::asl {
// Fills a requester's answer (the toolkit calls this).
bool setAnswer(APTR requester, const std::string& drawer, const std::string& file) {
    std::lock_guard lock(mutex());
    auto* r = static_cast<Request*>(requester);
    if (!live().count(r)) return false;
    r->drawer = drawer;
    r->file = file;
    point(*r);
    return true;
}
}  // namespace standin::asl

APTR AllocAslRequest(ULONG reqType, const struct TagItem* tagList) {
    if (reqType != ASL_FileRequest) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::AslRequest)) return nullptr;
    auto* r = new Request;
    r->fr.fr_Type = reqType;
    r->pattern = "#?";
    for (const TagItem* t = tagList; t && t->ti_Tag != TAG_DONE; ++t) {
        if (t->ti_Tag == TAG_MORE) {
            // One item before the new list, because the loop's ++t then lands on its first item.
            t = reinterpret_cast<const TagItem*>(t->ti_Data) - 1;
            continue;
        }
        const char* text = reinterpret_cast<const char*>(t->ti_Data);
        switch (t->ti_Tag) {
            case ASLFR_TitleText: r->title = text ? text : ""; break;
            case ASLFR_InitialFile: r->file = text ? text : ""; break;
            case ASLFR_InitialDrawer: r->drawer = text ? text : ""; break;
            case ASLFR_InitialPattern: r->pattern = text ? text : ""; break;
            case ASLFR_DrawersOnly: r->fr.fr_DrawersOnly = t->ti_Data != 0; break;
            default: break;
        }
    }
    point(*r);
    std::lock_guard lock(mutex());
    live().insert(r);
    return &r->fr;
}

void FreeAslRequest(APTR requester) {
    if (!requester) return;
    auto* r = static_cast<Request*>(requester);  // fr is the first member
    {
        std::lock_guard lock(mutex());
        if (!live().erase(r)) return;
    }
    delete r;
}
