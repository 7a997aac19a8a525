/*
 * Builds a plain Area object, with its setters coming from AreaBuilderTemplate and object() from
 * BuilderRoot.
 */
#pragma once

#include "MUI/Area.hpp"
#include "MUI/Builder/AreaBuilderTemplate.hpp"

namespace MUI {

class AreaBuilder : public AreaBuilderTemplate<AreaBuilder, Area> {
public:
    AreaBuilder() : AreaBuilderTemplate(Area::className) {}
};

}  // namespace MUI
