#pragma once

#include "MUI/GroupBuilder.hpp"
#include "MUI/Title.hpp"

namespace MUI {

// The tab texts are its children.
class TitleBuilder : public GroupBuilderTemplate<TitleBuilder, Title> {
public:
    TitleBuilder() : GroupBuilderTemplate(Title::className) {}
};

}  // namespace MUI
