/*
 * Sets a picture object's name, through a copy the collector holds, and one numeric attribute.
 */
#include "MUI/Dtpic.hpp"

#include "MUI/StringStorageCollector.hpp"

namespace MUI {

Dtpic& Dtpic::setName(const std::string& name)
{
    set(MUIA_Dtpic_Name, StringStorageCollector::instance().store(muiObject, MUIA_Dtpic_Name, name));
    return *this;
}

Dtpic& Dtpic::setAttr4DB(LONG value)
{
    set(MUIA_Dtpic_Attr4DB, value);
    return *this;
}

}  // namespace MUI
