#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Cycle.hpp"

namespace MUI {

template <typename T, typename U>
class CycleBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // A NULL-ended array the class keeps: it must outlive the object.
    T& tagEntries(const char* const* entries) { return this->addPointer(MUIA_Cycle_Entries, entries); }
    T& tagActive(LONG active) { return this->addLONG(MUIA_Cycle_Active, active); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class CycleBuilder : public CycleBuilderTemplate<CycleBuilder, Cycle> {
public:
    CycleBuilder() : CycleBuilderTemplate(Cycle::className) {}
};

}  // namespace MUI
