/*
 * Collects the tags for creating a family object, its children included.
 */
#pragma once

#include <libraries/mui.h>

#include "MUI/Builder/BuilderRoot.hpp"
#include "MUI/Family.hpp"

namespace MUI {

// T is the concrete builder that the setters return, so calls can be chained in one expression.
template <typename T, typename U>
class FamilyBuilderTemplate : public BuilderRoot<T, U> {
public:
    // A null child adds nothing; no checks.
    T& tagChild(Object* child) { return this->addFamilyChild(MUIA_Family_Child, child); }
    // Passes on the wrapped object, so an empty wrapper counts as a null child.
    T& tagChild(const Root& child) { return this->addFamilyChild(MUIA_Family_Child, child.object()); }
    T& tagUserData(ULONG value) { return this->addULONG(MUIA_UserData, value); }

protected:
    using BuilderRoot<T, U>::BuilderRoot;
};

class FamilyBuilder : public FamilyBuilderTemplate<FamilyBuilder, Family> {
public:
    FamilyBuilder() : FamilyBuilderTemplate(Family::className) {}
};

}  // namespace MUI
