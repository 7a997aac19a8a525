// Numeric.mui and Slider.mui: a value clamped to Min ... Max.

#include <algorithm>
#include <string>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

const char kDefaultFormat[] = "%ld";

struct NumericData {
    std::string stringified;  // the result of the last Stringify
};

LONG minOf(Object *obj)
{
    return low32(readAttr(obj, MUIA_Numeric_Min));
}

LONG maxOf(Object *obj)
{
    // A Max below Min counts as Min, which keeps the bounds in the order std::clamp requires: Min
    // 10 and Max 5 leave 10 as the only value.
    return std::max(minOf(obj), low32(readAttr(obj, MUIA_Numeric_Max)));
}

LONG valueOf(Object *obj)
{
    return low32(readAttr(obj, MUIA_Numeric_Value));
}

// A linear map of v from [fromLo, fromHi] to [toLo, toHi]; an empty source
// range maps to toLo.
LONG mapLinear(LONG v, LONG fromLo, LONG fromHi, LONG toLo, LONG toHi)
{
    if (fromHi == fromLo) {
        return toLo;
    }
    // The product is formed in 64 bits and the division drops the fraction: 50 from 0..100 to
    // 0..255 gives 12750 / 100 = 127. A falling target works too: 25 from 0..100 to 100..0 gives
    // 100 - 25 = 75.
    const long long num = static_cast<long long>(v - fromLo) * (static_cast<long long>(toHi) - toLo);
    return static_cast<LONG>(toLo + num / (static_cast<long long>(fromHi) - fromLo));
}

class NumericClass : public DataClass<NumericData> {
public:
    NumericClass()
        : DataClass(MUIC_Numeric, MUIC_Area,
                    {
                        {MUIA_Numeric_Min, Kind::Int, ISG, 0},
                        {MUIA_Numeric_Max, Kind::Int, ISG, 100},
                        {MUIA_Numeric_Value, Kind::Int, ISG},
                        {MUIA_Numeric_Default, Kind::Int, ISG},
                        {MUIA_Numeric_Format, Kind::TextKept, ISG, reinterpret_cast<IPTR>(kDefaultFormat)},
                        {MUIA_Numeric_Reverse, Kind::Bool, ISG},
                        {MUIA_Numeric_RevLeftRight, Kind::Bool, ISG},
                        {MUIA_Numeric_RevUpDown, Kind::Bool, ISG},
                        {MUIA_Numeric_CheckAllSizes, Kind::Bool, ISG},
                    })
    {
    }

    // The value is clamped against the final Min and Max whatever the tag
    // order: those two are read first, and the default value is clamped too.
    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Numeric_Min || tag == MUIA_Numeric_Max) {
                storeQuietly(obj, tag, value);
            }
        });
        // Stored after the limits so that the clamp in normalize() sees them: with Min 5 and Max
        // 10 the starting 0 becomes 5.
        storeQuietly(obj, MUIA_Numeric_Value, 0);
        return true;
    }

    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr == MUIA_Numeric_Value) {
            // Only the value is held to the limits here; Min, Max and Default are kept as given.
            value = signWord(std::clamp(low32(value), minOf(obj), maxOf(obj)));
        } else if (attr == MUIA_Numeric_Format && value == 0) {
            value = reinterpret_cast<IPTR>(kDefaultFormat);
        }
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR) override
    {
        if (attr == MUIA_Numeric_Min || attr == MUIA_Numeric_Max) {
            // Setting the value to itself sends it through normalize() against the new limits: a
            // value of 80 drops to 50 when Max becomes 50, while one still in range keeps its
            // number.
            setAsUser(obj, MUIA_Numeric_Value, signWord(valueOf(obj)));
        }
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        switch (msg->MethodID) {
        case MUIM_Numeric_Increase:
        case MUIM_Numeric_Decrease: {
            const long long step = msg->MethodID == MUIM_Numeric_Increase ? low32(w[1]) : -low32(w[1]);
            // The sum is taken in 64 bits and clamped before it is narrowed, so a large step stops
            // at the limit instead of wrapping: 95 increased by 10 with Max 100 gives 100.
            const long long wanted = std::clamp<long long>(valueOf(obj) + step, minOf(obj), maxOf(obj));
            SetAttrs(obj, MUIA_Numeric_Value, signWord(static_cast<LONG>(wanted)));
            result = 0;
            return true;
        }
        case MUIM_Numeric_SetDefault:
            // Default may lie outside the limits; the clamp on the value applies as it is set, so
            // a Default of 150 with Max 100 gives 100.
            SetAttrs(obj, MUIA_Numeric_Value, readAttr(obj, MUIA_Numeric_Default));
            result = 0;
            return true;
        case MUIM_Numeric_Stringify: {
            NumericData &d = data(obj);
            const IPTR v = signWord(low32(w[1]));
            const char *format = reinterpret_cast<const char *>(readAttr(obj, MUIA_Numeric_Format));
            // The text is kept in the object's data because the caller gets a bare pointer to it.
            // The next Stringify on the same object replaces it, so a caller that needs it longer
            // must copy it.
            d.stringified = formatWords(obj, format ? format : kDefaultFormat, &v, 1);
            result = reinterpret_cast<IPTR>(d.stringified.c_str());
            return true;
        }
        case MUIM_Numeric_ScaleToValue: {
            const LONG scaleMin = low32(w[1]);
            const LONG scaleMax = low32(w[2]);
            // The scale may run downwards, so its ends are put in order for the clamp only;
            // mapLinear() still gets them as given. On a scale from 100 to 0, a position of 120 is
            // held to 100 and maps to Min.
            const LONG scale = std::clamp(low32(w[3]), std::min(scaleMin, scaleMax), std::max(scaleMin, scaleMax));
            result = signWord(mapLinear(scale, scaleMin, scaleMax, minOf(obj), maxOf(obj)));
            return true;
        }
        case MUIM_Numeric_ValueToScale:
            // The reverse mapping, from the value to the caller's scale: 25 in 0..100 on a scale
            // of 0..200 gives 50. When Min equals Max the result is the scale's first end.
            result = signWord(mapLinear(valueOf(obj), minOf(obj), maxOf(obj), low32(w[1]), low32(w[2])));
            return true;
        default:
            return false;
        }
    }
};

// Adds one attribute and overrides nothing: clamping, stepping and scaling come from the numeric
// superclass.
class SliderClass : public BuiltinClass {
public:
    SliderClass() : BuiltinClass(MUIC_Slider, MUIC_Numeric, {{MUIA_Slider_Horiz, Kind::Bool, ISG}}) {}
};

}  // namespace

std::unique_ptr<BuiltinClass> makeNumericClass()
{
    return std::make_unique<NumericClass>();
}

std::unique_ptr<BuiltinClass> makeSliderClass()
{
    return std::make_unique<SliderClass>();
}

}  // namespace sim::detail
