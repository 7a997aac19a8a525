/*
 * Builds a Virtgroup with the group builder's tags, supplying only the class name.
 */
#pragma once

#include "MUI/GroupBuilder.hpp"
#include "MUI/Virtgroup.hpp"

namespace MUI {

class VirtgroupBuilder : public GroupBuilderTemplate<VirtgroupBuilder, Virtgroup> {
public:
    VirtgroupBuilder() : GroupBuilderTemplate(Virtgroup::className) {}
};

}  // namespace MUI
