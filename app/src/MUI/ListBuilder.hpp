#pragma once

#include <utility/hooks.h>

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/List.hpp"

namespace MUI {

// The setters of List attributes; the program's list classes build on it.
template <typename T, typename U>
class ListBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // A hook, or MUIV_List_*Hook_String (-1): entries are copied texts.
    T& tagConstructHook(const struct Hook* hook) { return this->addPointer(MUIA_List_ConstructHook, hook); }
    T& tagDestructHook(const struct Hook* hook) { return this->addPointer(MUIA_List_DestructHook, hook); }
    T& tagCompareHook(const struct Hook* hook) { return this->addPointer(MUIA_List_CompareHook, hook); }
    // Fills a row's columns: CallHookPkt(hook, array, entry).
    T& tagDisplayHook(const struct Hook* hook) { return this->addPointer(MUIA_List_DisplayHook, hook); }
    // Kept by pointer: the text must outlive the object.
    T& tagFormat(const std::string& format) { return this->addCallerText(MUIA_List_Format, format); }
    T& tagFormat(const char* format) { return this->addCallerText(MUIA_List_Format, format); }
    T& tagFormat(std::string&&) = delete;
    T& tagMultiSelect(LONG mode) { return this->addLONG(MUIA_List_MultiSelect, mode); }
    T& tagDragType(LONG type) { return this->addLONG(MUIA_List_DragType, type); }
    T& tagDragSortable(bool value) { return this->addBool(MUIA_List_DragSortable, value); }
    T& tagScrollerPos(LONG position) { return this->addLONG(MUIA_List_ScrollerPos, position); }
    T& tagHScrollerVisibility(LONG visibility) { return this->addLONG(MUIA_List_HScrollerVisibility, visibility); }
    T& tagAutoLineHeight(bool value) { return this->addBool(MUIA_List_AutoLineHeight, value); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class ListBuilder : public ListBuilderTemplate<ListBuilder, List> {
public:
    ListBuilder() : ListBuilderTemplate(List::className) {}
};

}  // namespace MUI
