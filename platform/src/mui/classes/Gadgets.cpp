// Dtpic.mui, Title.mui and the external text editor class: classes whose
// attributes are mostly stored.

#include <string>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

// Only declares its attribute table: with no create, normalize or method override, all behaviour
// comes from BuiltinClass.
class DtpicClass : public BuiltinClass {
public:
    DtpicClass()
        : BuiltinClass(MUIC_Dtpic, MUIC_Area,
                       {
                           {MUIA_Dtpic_Name, Kind::TextKept, ISG},
                           {MUIA_Dtpic_Attr4DB, Kind::Int, SG},
                           {MUIA_Dtpic_Attr247, Kind::Word, G},
                           {MUIA_Dtpic_Attr66A, Kind::Int, G},
                       })
    {
    }
};

// The tab texts of a page group; the driver's clickTab switches the page.
class TitleClass : public BuiltinClass {
public:
    TitleClass()
        : BuiltinClass(MUIC_Title, MUIC_Group,
                       {
                           {MUIA_Title_Attr402, Kind::Bool, SG},
                           {MUIA_Title_Attr145, Kind::Bool, SG},
                           {MUIA_Title_Attr3A3, Kind::Int, SG},
                           {MUIA_Title_Attr1F1, Kind::Word, SG},
                           {MUIA_Title_Attr3CF, Kind::Int, S},
                       })
    {
    }
};

// Kept per object, so exports from two editors do not overwrite each other.
struct TextEditorData {
    std::string exported;  // owned until the next export or disposal
};

// The contents are an ordinary stored attribute; the class itself adds just the answers to three
// methods, of which only the export does any work.
class TextEditorClass : public DataClass<TextEditorData> {
public:
    TextEditorClass()
        : DataClass(MUIC_TextEditor, MUIC_Area,
                    {
                        {MUIA_TextEditor_Contents, Kind::TextCopy, ISG},
                        {MUIA_TextEditor_Flag0A, Kind::Bool, IG},
                        {MUIA_TextEditor_Flag19, Kind::Bool, IG},
                        {MUIA_TextEditor_Number39, Kind::Int, IG},
                        {MUIA_TextEditor_Number32, Kind::Int, IG},
                        {MUIA_TextEditor_Object1A, Kind::Word, IG},
                    })
    {
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        switch (msg->MethodID) {
        case MUIM_TextEditor_ExportText: {
            TextEditorData &d = data(obj);
            // The text is copied into the object's own data so that the returned pointer does not
            // depend on the attribute's storage and outlives this call. A second export reuses the
            // same string, so a caller that needs both texts must copy the first before asking
            // again.
            d.exported = readText(obj, MUIA_TextEditor_Contents);
            result = reinterpret_cast<IPTR>(d.exported.c_str());
            return true;
        }
        // Both are answered with 0 and reported as handled, without reading their arguments or
        // touching the object.
        case MUIM_TextEditor_Method24:
        case MUIM_TextEditor_Method26:
            result = 0;
            return true;
        default:
            // Reports the method as not handled and leaves the result untouched.
            return false;
        }
    }
};

}  // namespace

// The classes sit in an unnamed namespace, so other source files can create them only through
// these functions, which hand ownership to the caller.
std::unique_ptr<BuiltinClass> makeDtpicClass()
{
    return std::make_unique<DtpicClass>();
}

std::unique_ptr<BuiltinClass> makeTitleClass()
{
    return std::make_unique<TitleClass>();
}

std::unique_ptr<BuiltinClass> makeTextEditorClass()
{
    return std::make_unique<TextEditorClass>();
}

}  // namespace sim::detail
