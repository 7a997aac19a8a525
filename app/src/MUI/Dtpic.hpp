#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// Dtpic.mui: a picture file.
class Dtpic : public Area {
public:
    static constexpr const char* className = MUIC_Dtpic;

    using Area::Area;

    std::string getName() const { return get<std::string>(MUIA_Dtpic_Name); }
    // The attributes 0x8042b4db, 0x80423247 (true when not 0) and 0x8042966a.
    bool getAttr4DB() const { return get<bool>(MUIA_Dtpic_Attr4DB); }
    bool getAttr247() const { return get<ULONG>(MUIA_Dtpic_Attr247) != 0; }
    LONG getAttr66A() const { return get<LONG>(MUIA_Dtpic_Attr66A); }

    // Kept alive by the StringStorageCollector.
    Dtpic& setName(const std::string& name);
    Dtpic& setAttr4DB(LONG value);
};

}  // namespace MUI
