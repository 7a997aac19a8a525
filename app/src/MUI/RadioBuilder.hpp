#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Radio.hpp"

namespace MUI {

template <typename T, typename U>
class RadioBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // A NULL-ended array the class keeps: it must outlive the object.
    T& tagEntries(const char* const* entries) { return this->addPointer(MUIA_Radio_Entries, entries); }
    T& tagActive(LONG active) { return this->addLONG(MUIA_Radio_Active, active); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class RadioBuilder : public RadioBuilderTemplate<RadioBuilder, Radio> {
public:
    RadioBuilder() : RadioBuilderTemplate(Radio::className) {}
};

}  // namespace MUI
