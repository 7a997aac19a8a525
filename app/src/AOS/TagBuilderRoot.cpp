/*
 * Gathers tag items for one platform object or call. The addTag overloads wrap their value in a
 * ValueObject and meet in append, which checks the tag on request and then stores the item. Used
 * tags are remembered per builder, checked object pointers in one set for the whole program. A
 * failed check throws before anything is stored, so the list keeps its earlier items.
 */
#include "AOS/TagBuilderRoot.hpp"

#include <iostream>
#include <stdexcept>

#include "AOS/SafeFormat.hpp"
#include "AOS/TagNameTable.hpp"

namespace AOS {

namespace {

// Every object pointer ever added with the object check. Entries are never
// removed: a pointer stays taken even after its first parent is gone.
std::set<const void*>& childObjects()
{
    // Built on first use, so a builder that runs during static initialisation finds it ready.
    static std::set<const void*> objects;
    return objects;
}

[[noreturn]] void refuse(const std::string& message)
{
    std::cerr << message << std::endl;
    throw std::invalid_argument(message);
}

}  // namespace

void TagBuilderRoot::CheckUniqueTag(ULONG tag)
{
    // insert reports false for a tag already present. Tags added without the check never enter
    // this set, so they do not block a later checked one.
    if (addedTags.insert(tag).second) {
        return;
    }
    refuse(std::string("void AOS::TagBuilderRoot::CheckUniqueTag(long unsigned int)") + " tag " + tagName(tag) +
           " already added by TagBuilder!");
}

void TagBuilderRoot::CheckUniqueObject(ULONG tag, const void* object)
{
    if (childObjects().insert(object).second) {
        return;
    }
    refuse(std::string("void AOS::TagBuilderRoot::CheckUniqueObject(long unsigned int, const void*)") + " tag " +
           tagName(tag) + ", object pointer " + pointerToString(object) + " already added by some MUI object!");
}

void TagBuilderRoot::append(ULONG tag, const ValueObject& value, bool checkTag)
{
    if (checkTag) {
        CheckUniqueTag(tag);
    }
    tags.emplace_back(tag, value);
}

void TagBuilderRoot::addTag(ULONG tag, const void* pointer, bool checkTag, bool checkObject)
{
    if (checkObject) {
        CheckUniqueObject(tag, pointer);
    }
    append(tag, ValueObject(pointer), checkTag);
}

void TagBuilderRoot::addTag(ULONG tag, std::nullptr_t, bool checkTag, bool checkObject)
{
    // The cast picks the pointer overload; a bare nullptr would match this one again and recurse
    // without end.
    addTag(tag, static_cast<const void*>(nullptr), checkTag, checkObject);
}

void TagBuilderRoot::addTag(ULONG tag, const char* text, bool checkTag)
{
    append(tag, ValueObject(static_cast<const void*>(text)), checkTag);
}

void TagBuilderRoot::addTag(ULONG tag, const char* const* texts, bool checkTag)
{
    append(tag, ValueObject(static_cast<const void*>(texts)), checkTag);
}

void TagBuilderRoot::addTag(ULONG tag, const std::string& text, bool checkTag)
{
    // Besides outliving the call, the string must stay unmodified until then, as a change can move
    // its characters.
    append(tag, ValueObject(static_cast<const void*>(text.c_str())), checkTag);
}

void TagBuilderRoot::addTag(ULONG tag, bool truth, bool checkTag)
{
    append(tag, ValueObject(truth), checkTag);
}

void TagBuilderRoot::addTag(ULONG tag, RawValue raw, bool checkTag)
{
    append(tag, ValueObject(raw), checkTag);
}

}  // namespace AOS
