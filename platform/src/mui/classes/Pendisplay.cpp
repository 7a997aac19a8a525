// Pendisplay.mui and Poppen.mui: a pen, as an RGB colour or a pen
// description text.
//
// Description texts (ours): "r" and the three components as eight hex
// digits separated by ","; "m" and a MUI pen number; "p" and a colour map
// entry; "" for no pen.

#include <cstdio>
#include <cstring>
#include <string>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

// The record and the text live in two slots each, so that a change gives a
// new address: the engine sees the change and the notifications fire.
struct PendisplayData {
    struct MUI_RGBcolor colors[2] {};
    int colorSlot = 0;
    std::string specs[2];
    int specSlot = 0;
    // Set while the colour and the description are brought into step, so that storing the derived
    // one does not derive the first again without end.
    bool syncing = false;
};

std::string describe(const struct MUI_RGBcolor &c)
{
    char text[40];
    // Zero padding gives each component at least eight digits: full red is
    // "rffffffff,00000000,00000000", 27 characters and the end byte.
    std::snprintf(text, sizeof text, "r%08lx,%08lx,%08lx", static_cast<unsigned long>(c.red),
                  static_cast<unsigned long>(c.green), static_cast<unsigned long>(c.blue));
    return text;
}

bool parseRgb(const char *spec, struct MUI_RGBcolor &out)
{
    unsigned long r = 0, g = 0, b = 0;
    // All three components must be read, or the result is false and out stays untouched. Fewer
    // digits are accepted, as in "rff,0,0"; "m3" fails at its first letter.
    if (!spec || spec[0] != 'r' || std::sscanf(spec + 1, "%lx,%lx,%lx", &r, &g, &b) != 3) {
        return false;
    }
    out = {static_cast<ULONG>(r), static_cast<ULONG>(g), static_cast<ULONG>(b)};
    return true;
}

class PendisplayClass : public DataClass<PendisplayData> {
public:
    PendisplayClass()
        : DataClass(MUIC_Pendisplay, MUIC_Area,
                    {
                        {MUIA_Pendisplay_RGBcolor, Kind::Word, ISG},
                        {MUIA_Pendisplay_Spec, Kind::Word, ISG},
                        {MUIA_Pendisplay_Reference, Kind::Word, ISG},
                        {MUIA_Pendisplay_Pen, Kind::Int, G},
                    })
    {
    }

    bool normalize(Object *obj, ULONG attr, IPTR &value, bool initial) override
    {
        PendisplayData &d = data(obj);
        if (attr == MUIA_Pendisplay_RGBcolor) {
            // The given record is copied into a slot and the slot's address is stored, so callers
            // may pass a local record.
            value = colorWord(obj, reinterpret_cast<const struct MUI_RGBcolor *>(value));
            // Only for the initial store; for a later set, changed() derives the description, with
            // notification.
            if (initial && !d.syncing) {
                // Creation fires nothing; the description follows quietly.
                const std::string spec = value ? describe(*reinterpret_cast<struct MUI_RGBcolor *>(value)) : "";
                d.syncing = true;
                storeQuietly(obj, MUIA_Pendisplay_Spec, reinterpret_cast<IPTR>(spec.c_str()));
                d.syncing = false;
            }
        } else if (attr == MUIA_Pendisplay_Spec) {
            const char *spec = value ? reinterpret_cast<const char *>(value) : "";
            value = specWord(obj, spec);
            if (!d.syncing) {
                // A description given by the program decides the colour.
                struct MUI_RGBcolor c {};
                const bool rgb = parseRgb(spec, c);
                d.syncing = true;
                // The nested store comes back through normalize(), where colorWord() copies c
                // before it goes out of scope. A pen description such as "m3" or "p3" holds no RGB
                // values, so the colour becomes NULL.
                storeQuietly(obj, MUIA_Pendisplay_RGBcolor, rgb ? reinterpret_cast<IPTR>(&c) : 0);
                d.syncing = false;
            }
        }
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        PendisplayData &d = data(obj);
        // A colour derived from a description arrives with syncing set and stops here; otherwise
        // it would overwrite the description it came from.
        if (attr == MUIA_Pendisplay_RGBcolor && !d.syncing) {
            const std::string spec = newValue ? describe(*reinterpret_cast<struct MUI_RGBcolor *>(newValue)) : "";
            d.syncing = true;
            setAsUser(obj, MUIA_Pendisplay_Spec, reinterpret_cast<IPTR>(spec.c_str()));
            d.syncing = false;
        }
    }

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        if (attr == MUIA_Pendisplay_Spec) {
            // Never NULL: "" before any pen was given.
            const IPTR v = storedSpec(obj);
            out = v ? v : reinterpret_cast<IPTR>("");
            return true;
        }
        return false;
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        switch (msg->MethodID) {
        case MUIM_Pendisplay_SetRGB: {
            const struct MUI_RGBcolor c = {static_cast<ULONG>(w[1]), static_cast<ULONG>(w[2]),
                                           static_cast<ULONG>(w[3])};
            // The set takes the ordinary path: normalize() copies the local record into a slot,
            // and changed() then updates the description.
            SetAttrs(obj, MUIA_Pendisplay_RGBcolor, &c);
            result = 0;
            return true;
        }
        case MUIM_Pendisplay_SetColormap:
        case MUIM_Pendisplay_SetMUIPen: {
            char spec[24];
            // MUI pen 3 becomes "m3" and colour map entry 3 becomes "p3". Setting this text also
            // clears the RGB colour, through normalize().
            std::snprintf(spec, sizeof spec, "%c%ld", msg->MethodID == MUIM_Pendisplay_SetMUIPen ? 'm' : 'p',
                          static_cast<long>(low32(w[1])));
            SetAttrs(obj, MUIA_Pendisplay_Spec, spec);
            result = 0;
            return true;
        }
        default:
            return false;
        }
    }

private:
    static IPTR storedSpec(Object *obj)
    {
        // Reads the store itself, without the "" that get() puts in for NULL, because specWord()
        // needs the address really held, or 0 for none.
        const auto &store = notifyData(obj)->store;
        const auto it = store.find(MUIA_Pendisplay_Spec);
        return it == store.end() ? 0 : it->second;
    }

    // The same word for the same colour; another slot for a new one.
    IPTR colorWord(Object *obj, const struct MUI_RGBcolor *given)
    {
        PendisplayData &d = data(obj);
        const auto &store = notifyData(obj)->store;
        const auto it = store.find(MUIA_Pendisplay_RGBcolor);
        const auto *current = it == store.end() ? nullptr : reinterpret_cast<const struct MUI_RGBcolor *>(it->second);
        if (!given) {
            return 0;
        }
        // Equal contents return the address already stored, so setting the same colour again does
        // not look like a change.
        if (current && std::memcmp(current, given, sizeof *given) == 0) {
            return reinterpret_cast<IPTR>(current);
        }
        // The slot is switched only when the stored address is the current slot. The first colour
        // goes to slot 0, the next different one to slot 1, then back to 0, so the record still
        // stored is not overwritten while its successor is prepared.
        d.colorSlot = current == &d.colors[d.colorSlot] ? 1 - d.colorSlot : d.colorSlot;
        d.colors[d.colorSlot] = *given;
        return reinterpret_cast<IPTR>(&d.colors[d.colorSlot]);
    }

    IPTR specWord(Object *obj, const char *spec)
    {
        PendisplayData &d = data(obj);
        const IPTR current = storedSpec(obj);
        if (current && std::strcmp(reinterpret_cast<const char *>(current), spec) == 0) {
            return current;
        }
        // The same exchange for texts. Assigning to the string in use could change the text behind
        // the stored pointer or free it, so the new text goes into the other string.
        d.specSlot = current == reinterpret_cast<IPTR>(d.specs[d.specSlot].c_str()) ? 1 - d.specSlot : d.specSlot;
        d.specs[d.specSlot] = spec;
        return reinterpret_cast<IPTR>(d.specs[d.specSlot].c_str());
    }
};

class PoppenClass : public BuiltinClass {
public:
    // Everything about the pen is inherited from Pendisplay; the title added here can be given at
    // creation and read, but not set later.
    PoppenClass() : BuiltinClass(MUIC_Poppen, MUIC_Pendisplay, {{MUIA_Window_Title, Kind::TextKept, IG}}) {}
};

}  // namespace

std::unique_ptr<BuiltinClass> makePendisplayClass()
{
    return std::make_unique<PendisplayClass>();
}

std::unique_ptr<BuiltinClass> makePoppenClass()
{
    return std::make_unique<PoppenClass>();
}

}  // namespace sim::detail
