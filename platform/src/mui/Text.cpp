// Text.mui and String.mui.

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

class TextClass : public BuiltinClass {
public:
    TextClass()
        : BuiltinClass(MUIC_Text, MUIC_Area,
                       {
                           {MUIA_Text_Contents, Kind::TextCopy},
                           {MUIA_Text_PreParse, Kind::TextKept, IG},
                           {MUIA_Text_SetMin, Kind::Bool, IG},
                       })
    {
    }
};

// Every set of the contents notifies, even with an equal text: the program
// writes a text into a field so that the field's check runs.
class StringClass : public BuiltinClass {
public:
    StringClass()
        : BuiltinClass(MUIC_String, MUIC_Area,
                       {
                           {MUIA_String_Contents, Kind::TextCopy, ISG, 0, true},
                           {MUIA_String_Placeholder, Kind::TextKept, IG},
                           {0x8042d18bUL, Kind::Bool, IG},
                       })
    {
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeTextClass()
{
    return std::make_unique<TextClass>();
}

std::unique_ptr<BuiltinClass> makeStringClass()
{
    return std::make_unique<StringClass>();
}

}  // namespace sim::detail
