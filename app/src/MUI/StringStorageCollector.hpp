#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>

// Keeps the texts that MUI holds by pointer alive as long as the objects
// that point at them: each text is copied into a buffer the collector owns.
// Builders file their texts under an object id until the object exists
// (Add, FinalizeObject); live objects file them directly (store).
//
// Failures throw a pointer to a new std::runtime_error, which only
// catch-all handlers see; the catcher owns it.
class StringStorageCollector {
public:
    static StringStorageCollector& instance();

    // For a builder: assigns the next id when objectId is 0, copies the text
    // and files it under (id, attribute). Returns the copy's address.
    const char* Add(ULONG& objectId, ULONG attribute, const std::string& text);
    // Moves every text filed under the id to the created object.
    void FinalizeObject(ULONG objectId, Object* object);
    // For a live object: copies the text and files it under (object,
    // attribute). The text it replaces lives until the next store call.
    const char* store(Object* object, ULONG attribute, const std::string& text);
    // Drops the texts of a builder whose object will not be made.
    void Invalidate(ULONG objectId);

    ~StringStorageCollector();
    StringStorageCollector(const StringStorageCollector&) = delete;
    StringStorageCollector& operator=(const StringStorageCollector&) = delete;

private:
    using Buffer = std::shared_ptr<char[]>;
    StringStorageCollector() = default;
    static Buffer copy(const std::string& text);

    ULONG lastObjectId = 0;
    std::vector<Buffer> retired;
    std::map<ULONG, std::map<ULONG, Buffer>> pending;
    std::map<Object*, std::map<ULONG, Buffer>> live;
};
