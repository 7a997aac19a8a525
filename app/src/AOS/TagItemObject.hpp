#pragma once

#include <utility/tagitem.h>

#include "AOS/ValueObject.hpp"

namespace AOS {

// One item of a tag list: a tag and its typed value.
class TagItemObject {
public:
    TagItemObject(ULONG tag, const ValueObject& value) : tag(tag), value(value) {}
    TagItemObject(ULONG tag, RawValue raw) : tag(tag), value(raw) {}

    ULONG getTag() const { return tag; }
    const ValueObject& getValue() const { return value; }

    struct TagItem toTagItem() const { return {tag, value.value()}; }

    bool operator==(const TagItemObject&) const = default;

private:
    ULONG tag;
    ValueObject value;
};

}  // namespace AOS
