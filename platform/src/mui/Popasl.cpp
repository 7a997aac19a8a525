// Popstring.mui and Popasl.mui: a string with a pop-up button; a Popasl's
// button opens an asynchronous file or drawer requester that the driver
// answers or cancels.

#include <libraries/asl.h>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

// Declares the attributes of two classes and, for the first, hangs the given string and button
// under the new object. They are attached in create, before this class's creation tags are stored.
// A Popasl has Popstring as its superclass and so gets its children the same way, without code of
// its own.
class PopstringClass : public BuiltinClass {
public:
    PopstringClass()
        : BuiltinClass(MUIC_Popstring, MUIC_Group,
                       {
                           {MUIA_Popstring_String, Kind::Word, IG},
                           {MUIA_Popstring_Button, Kind::Word, IG},
                           {MUIA_Popstring_OpenHook, Kind::Word},
                           {MUIA_Popstring_CloseHook, Kind::Word},
                           {MUIA_Popstring_Toggle, Kind::Bool},
                       })
    {
    }

    // The string becomes child 0 and the button child 1.
    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        Object *string = nullptr;
        Object *button = nullptr;
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Popstring_String) {
                string = reinterpret_cast<Object *>(value);
            } else if (tag == MUIA_Popstring_Button) {
                button = reinterpret_cast<Object *>(value);
            }
        });
        // Either part may be left out or null. Without a string the button takes index 0, so it is
        // child 1 only when both were given.
        if (string) {
            attachChild(obj, string, 0);
        }
        if (button) {
            attachChild(obj, button, string ? 1 : 0);
        }
        return true;
    }
};

// Holds a table and nothing else. The children are already attached when these tags are applied,
// since builtinDispatcher finishes the superclass before it goes on with the subclass.
class PopaslClass : public BuiltinClass {
public:
    PopaslClass()
        : BuiltinClass(MUIC_Popasl, MUIC_Popstring,
                       {
                           {ASLFR_TitleText, Kind::TextKept, IG},
                           {ASLFR_DrawersOnly, Kind::Bool, IG},
                           {MUIA_Popasl_Active, Kind::Bool, G},
                           {MUIA_Popasl_StartHook, Kind::Word, ISG},
                           {MUIA_Popasl_StopHook, Kind::Word, ISG},
                           {MUIA_Popasl_Type, Kind::Int, IG},
                       })
    {
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makePopstringClass()
{
    return std::make_unique<PopstringClass>();
}

std::unique_ptr<BuiltinClass> makePopaslClass()
{
    return std::make_unique<PopaslClass>();
}

}  // namespace sim::detail
