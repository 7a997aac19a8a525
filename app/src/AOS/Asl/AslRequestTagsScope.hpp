#pragma once

#include <exec/types.h>

namespace AOS::Asl {

// A file requester object from AllocAslRequest. When allocation fails the
// request is null, or, with throwOnError, std::runtime_error is thrown.
class AslRequestTagsScope {
public:
    explicit AslRequestTagsScope(bool throwOnError);
    ~AslRequestTagsScope();

    AslRequestTagsScope(const AslRequestTagsScope&) = delete;
    AslRequestTagsScope& operator=(const AslRequestTagsScope&) = delete;

    APTR request() const { return aslRequest; }

private:
    APTR aslRequest;
};

}  // namespace AOS::Asl
