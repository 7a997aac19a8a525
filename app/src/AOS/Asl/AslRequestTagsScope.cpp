/*
 * Keeps an ASL file requester allocated for the length of a scope, with no tags given at
 * allocation.
 */
#include "AOS/Asl/AslRequestTagsScope.hpp"

#include <stdexcept>

#include <libraries/asl.h>
#include <proto/asl.h>

namespace AOS::Asl {

AslRequestTagsScope::AslRequestTagsScope(bool throwOnError)
    : aslRequest(AllocAslRequest(ASL_FileRequest, nullptr))
{
    if (aslRequest == nullptr && throwOnError)
        throw std::runtime_error(
            "AOS::Asl::AslRequestTagsScope::AslRequestTagsScope(bool) AllocAslRequest(ASL_FileRequest) failed!");
}

AslRequestTagsScope::~AslRequestTagsScope()
{
    // Null is reached here only without throwOnError; a throwing constructor never runs this
    // destructor.
    if (aslRequest != nullptr)
        FreeAslRequest(aslRequest);
}

}  // namespace AOS::Asl
