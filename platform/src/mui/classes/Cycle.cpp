// Cycle.mui and Radio.mui: one choice among NULL-ended entry texts.

#include "mui/classes/Lists.h"

namespace sim::detail {

// The count stops at the first NULL, so the array must be NULL-ended; a null array counts as no
// entries.
LONG countEntries(IPTR array)
{
    const auto *const *entries = reinterpret_cast<const char *const *>(array);
    LONG n = 0;
    while (entries && entries[n]) {
        ++n;
    }
    return n;
}

namespace {

// Reads the entries tag first, so that the active index given at creation
// is checked against them whatever the tag order.
void storeEntriesFirst(Object *obj, struct TagItem *tags, ULONG entriesTag)
{
    forEachTag(tags, [&](ULONG tag, IPTR value) {
        if (tag == entriesTag) {
            storeQuietly(obj, tag, value);
        }
    });
}

// The active index is only meaningful against the entries, so create stores those first and
// normalize turns a requested index into a real one or refuses it by returning false.
class CycleClass : public BuiltinClass {
public:
    CycleClass()
        : BuiltinClass(MUIC_Cycle, MUIC_Group,
                       {
                           {MUIA_Cycle_Entries, Kind::Word, IS},
                           {MUIA_Cycle_Active, Kind::Int, ISG},
                       })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        storeEntriesFirst(obj, tags, MUIA_Cycle_Entries);
        return true;
    }

    // -1 next and -2 previous wrap; any other value out of range is ignored.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr != MUIA_Cycle_Active) {
            return true;
        }
        const LONG n = countEntries(readAttr(obj, MUIA_Cycle_Entries));
        const LONG current = low32(readAttr(obj, MUIA_Cycle_Active));
        LONG v = low32(value);
        // Tested before the wrapping below, which would otherwise divide by zero.
        if (n == 0) {
            return false;
        }
        if (v == MUIV_Cycle_Active_Next) {
            // With three entries and the last active, next gives (2 + 1) % 3 = 0.
            v = (current + 1) % n;
        } else if (v == MUIV_Cycle_Active_Prev) {
            // Adding n keeps the dividend from going negative: from entry 0 of three, (0 + 3 - 1)
            // % 3 = 2.
            v = (current + n - 1) % n;
        } else if (v < 0 || v >= n) {
            return false;
        }
        // The resolved index replaces the request, so -1 or -2 does not remain as the value.
        value = signWord(v);
        return true;
    }
};

class RadioClass : public BuiltinClass {
public:
    RadioClass()
        : BuiltinClass(MUIC_Radio, MUIC_Group,
                       {
                           {MUIA_Radio_Entries, Kind::Word, IG},
                           {MUIA_Radio_Active, Kind::Int, ISG},
                       })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        storeEntriesFirst(obj, tags, MUIA_Radio_Entries);
        return true;
    }

    // There is no wrapping here: -1 and -2 are refused like any other index out of range, and an
    // accepted value is left as it came. Without entries the count is 0, so every index is
    // refused.
    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr != MUIA_Radio_Active) {
            return true;
        }
        const LONG v = low32(value);
        return v >= 0 && v < countEntries(readAttr(obj, MUIA_Radio_Entries));
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeCycleClass()
{
    return std::make_unique<CycleClass>();
}

std::unique_ptr<BuiltinClass> makeRadioClass()
{
    return std::make_unique<RadioClass>();
}

}  // namespace sim::detail
