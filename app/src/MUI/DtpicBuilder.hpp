/*
 * Adds the picture name to the tags from which a picture object is created.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Dtpic.hpp"

namespace MUI {

// T is the concrete builder, returned so that calls chain on it; U is the wrapper type.
template <typename T, typename U>
class DtpicBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // Kept alive by the StringStorageCollector.
    T& tagName(const std::string& name) { return this->addCollectorText(MUIA_Dtpic_Name, name); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class DtpicBuilder : public DtpicBuilderTemplate<DtpicBuilder, Dtpic> {
public:
    DtpicBuilder() : DtpicBuilderTemplate(Dtpic::className) {}
};

}  // namespace MUI
