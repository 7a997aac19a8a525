#pragma once

#include <memory>
#include <vector>

#include <utility/tagitem.h>

#include "AOS/TagItemObject.hpp"

// An owned TagItem array ending with a TAG_DONE record, held across the one
// platform call that reads it.
using TagItemArray = std::unique_ptr<struct TagItem[]>;

// n items give n + 1 records: the items in order, then TAG_DONE.
TagItemArray toTagItemArray(const std::vector<AOS::TagItemObject>& items);

// Frees the array (nothing when the handle holds none).
void deleteTagItemArray(TagItemArray& array);
