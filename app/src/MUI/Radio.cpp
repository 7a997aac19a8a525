/*
 * Selects an entry of a radio group by its index, counted from zero.
 */
#include "MUI/Radio.hpp"

namespace MUI {

Radio& Radio::setActive(ULONG active)
{
    set(MUIA_Radio_Active, active);
    return *this;
}

}  // namespace MUI
