/*
 * Collects the children and layout tags from which a group object is created.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Group.hpp"

namespace MUI {

// T is the concrete builder that the setters return, so children and layout can be given in one
// chain.
template <typename T, typename U>
class GroupBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // A null child adds nothing; children keep the order of the calls.
    T& tagChild(Object* child) { return this->addChild(MUIA_Group_Child, child); }
    T& tagChild(const Root& child) { return this->addChild(MUIA_Group_Child, child.object()); }
    T& tagHoriz(bool value) { return this->addBool(MUIA_Group_Horiz, value); }
    // With true the children are pages, of which one shows at a time.
    T& tagPageMode(bool value) { return this->addBool(MUIA_Group_PageMode, value); }
    // Children fill the rows in call order: with 2 columns, the third child starts the second row.
    T& tagColumns(LONG columns) { return this->addLONG(MUIA_Group_Columns, columns); }
    T& tagRows(LONG rows) { return this->addLONG(MUIA_Group_Rows, rows); }
    // Applies to both directions, while tagHorizSpacing sets only the gaps between columns.
    T& tagSpacing(LONG spacing) { return this->addLONG(MUIA_Group_Spacing, spacing); }
    T& tagHorizSpacing(LONG spacing) { return this->addLONG(MUIA_Group_HorizSpacing, spacing); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class GroupBuilder : public GroupBuilderTemplate<GroupBuilder, Group> {
public:
    GroupBuilder() : GroupBuilderTemplate(Group::className) {}
};

}  // namespace MUI
