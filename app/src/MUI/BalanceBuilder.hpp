/*
 * Builds a balance bar; it adds no setters to those of AreaBuilderTemplate, and object() returns a
 * Balance.
 */
#pragma once

#include "MUI/Balance.hpp"
#include "MUI/Builder/AreaBuilderTemplate.hpp"

namespace MUI {

class BalanceBuilder : public AreaBuilderTemplate<BalanceBuilder, Balance> {
public:
    BalanceBuilder() : AreaBuilderTemplate(Balance::className) {}
};

}  // namespace MUI
