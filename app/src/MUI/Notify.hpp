#pragma once

#include <string>

#include <clib/alib_protos.h>
#include <libraries/mui.h>

#include "AOS/Identifier.hpp"
#include "MUI/Root.hpp"

namespace MUI {

// Notify.mui: user data, identifiers, notifications and the generic methods.
// Method calls on a null object do nothing and give 0.
class Notify : public Root {
public:
    static constexpr const char* className = MUIC_Notify;

    using Root::Root;

    Object* getApplicationObject() const { return get<Object*>(MUIA_ApplicationObject); }
    APTR getAppMessage() const { return get<APTR>(MUIA_AppMessage); }
    LONG getHelpLine() const { return get<LONG>(MUIA_HelpLine); }
    std::string getHelpNode() const { return get<std::string>(MUIA_HelpNode); }
    AOS::Identifier getObjectID() const { return AOS::Identifier(get<ULONG>(MUIA_ObjectID)); }
    Object* getParent() const { return get<Object*>(MUIA_Parent); }
    LONG getRevision() const { return get<LONG>(MUIA_Revision); }
    ULONG getUserData() const { return get<ULONG>(MUIA_UserData); }
    LONG getVersion() const { return get<LONG>(MUIA_Version); }

    Notify& setHelpLine(LONG value);
    // The node name is kept by pointer: it must outlive the object.
    Notify& setHelpNode(const std::string& node);
    Notify& setHelpNode(std::string&&) = delete;
    Notify& setNoNotify(bool value);
    Notify& setNoNotifyMethod(ULONG value);
    Notify& setObjectID(const AOS::Identifier& id);
    Notify& setUserData(ULONG value);

    Object* FindUData(ULONG userData) const;
    IPTR GetUData(ULONG userData, ULONG attribute, IPTR* storage) const;
    Notify& KillNotify(ULONG attribute);
    Notify& KillNotifyObj(ULONG attribute, Object* destination);
    Notify& KillNotifyObj(ULONG attribute, const Root& destination);
    Notify& Set(ULONG attribute, IPTR value);
    Notify& NoNotifySet(ULONG attribute, IPTR value);
    Notify& SetUData(ULONG userData, ULONG attribute, IPTR value);
    Notify& SetUDataOnce(ULONG userData, ULONG attribute, IPTR value);
    // MUIM_MultiSet on one to four objects (the list sent ends with NULL).
    Notify& MultiSet(ULONG attribute, IPTR value, Object* o1, Object* o2 = nullptr, Object* o3 = nullptr,
                     Object* o4 = nullptr);
    Notify& SetAsString(ULONG attribute, const std::string& format, IPTR value);
    // A plain MUIM_Notify: when attribute takes trigger, send the words
    // (method id first) to target.
    template <typename... A>
    Notify& AddNotify(ULONG attribute, IPTR trigger, Object* target, ULONG methodId, A... words)
    {
        DoMethod(muiObject, MUIM_Notify, attribute, trigger, target, static_cast<ULONG>(1 + sizeof...(A)), methodId,
                 toIPTR(words)...);
        return *this;
    }
    // The method 0x8042038f with one object.
    IPTR ObjectMethod(Object* object) const;
    IPTR ObjectMethod(const Root& object) const { return ObjectMethod(object.object()); }
};

}  // namespace MUI
