/*
 * Copies texts into shared buffers and files them in two maps, so that the pointers given out stay
 * valid. A builder's texts enter pending through Add, under an id that its first call assigns;
 * FinalizeObject then hands them to live under the object's address, or Invalidate drops them.
 * Either call uses the id up, so a second one fails. Texts of existing objects skip pending and go
 * through store.
 */
#include "MUI/StringStorageCollector.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "AOS/TagNameTable.hpp"

namespace {

std::string number(unsigned long long value)
{
    return std::to_string(value);
}

[[noreturn]] void fail(const std::string& message)
{
    throw new std::runtime_error("String Storage Collector: " + message);
}

}  // namespace

StringStorageCollector& StringStorageCollector::instance()
{
    static StringStorageCollector collector;
    return collector;
}

StringStorageCollector::Buffer StringStorageCollector::copy(const std::string& text)
{
    // The extra byte takes the closing NUL: "abc" gets 4 bytes, an empty text 1.
    Buffer buffer(new char[text.size() + 1]);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    return buffer;
}

const char* StringStorageCollector::Add(ULONG& objectId, ULONG attribute, const std::string& text)
{
    if (objectId == 0) {
        objectId = ++lastObjectId;
    }
    Buffer buffer = copy(text);
    auto& texts = pending[objectId];
    // An attribute is filed once per id: replacing it would free a buffer whose address an earlier
    // call returned.
    if (texts.count(attribute) != 0) {
        fail("Add(" + number(objectId) + "," + tagName(attribute) + "," + text +
             ") .. tagName for objectId already exists!");
    }
    texts[attribute] = buffer;
    return buffer.get();
}

void StringStorageCollector::FinalizeObject(ULONG objectId, Object* object)
{
    if (objectId == 0 || object == nullptr) {
        fail("FinalizeObject(" + number(objectId) + "," + number(reinterpret_cast<std::uintptr_t>(object)) +
             ") .. objectId == 0 or object is nullptr!");
    }
    auto found = pending.find(objectId);
    if (found == pending.end()) {
        fail("FinalizeObject(" + number(objectId) + ") .. map not found for objectId!");
    }
    // Only the shared pointers are copied, so the addresses Add returned survive the erase below.
    auto& texts = live[object];
    for (auto& [attribute, buffer] : found->second) {
        texts[attribute] = buffer;
    }
    pending.erase(found);
}

const char* StringStorageCollector::store(Object* object, ULONG attribute, const std::string& text)
{
    // Frees the text that the previous store call replaced, for whichever object. The one replaced
    // now waits in retired, as its object may point at it until the caller passes on the new
    // address.
    retired.clear();
    Buffer buffer = copy(text);
    auto& texts = live[object];
    auto old = texts.find(attribute);
    if (old != texts.end()) {
        retired.push_back(old->second);
        texts.erase(old);
    }
    texts[attribute] = buffer;
    return buffer.get();
}

void StringStorageCollector::Invalidate(ULONG objectId)
{
    if (objectId == 0) {
        fail("Invalidate(" + number(objectId) + ") .. objectId == 0!");
    }
    auto found = pending.find(objectId);
    if (found == pending.end()) {
        fail("Invalidate(" + number(objectId) + ") .. map not found for objectId!");
    }
    pending.erase(found);
}

StringStorageCollector::~StringStorageCollector()
{
    live.clear();
    pending.clear();
    retired.clear();
}
