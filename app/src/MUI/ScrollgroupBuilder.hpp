#pragma once

#include "MUI/GroupBuilder.hpp"
#include "MUI/Scrollgroup.hpp"

namespace MUI {

template <typename T, typename U>
class ScrollgroupBuilderTemplate : public GroupBuilderTemplate<T, U> {
public:
    // The contents (0x80421261), once per builder.
    T& tagContents(Object* contents) { return this->addObject(MUIA_Scrollgroup_Contents, contents); }
    T& tagContents(const Root& contents) { return tagContents(contents.object()); }
    // The flag 0x8042f50e.
    T& tagScrollFlag(bool value) { return this->addBool(0x8042f50eUL, value); }
    // Scroll bars only where the contents do not fit.
    T& tagAutoBars(bool value) { return this->addBool(MUIA_Scrollgroup_AutoBars, value); }

protected:
    using GroupBuilderTemplate<T, U>::GroupBuilderTemplate;
};

class ScrollgroupBuilder : public ScrollgroupBuilderTemplate<ScrollgroupBuilder, Scrollgroup> {
public:
    ScrollgroupBuilder() : ScrollgroupBuilderTemplate(Scrollgroup::className) {}
};

}  // namespace MUI
