#pragma once

#include "MUI/PendisplayBuilder.hpp"
#include "MUI/Poppen.hpp"

namespace MUI {

template <typename T, typename U>
class PoppenBuilderTemplate : public PendisplayBuilderTemplate<T, U> {
public:
    // The pen editor's title; kept by pointer: it must outlive the object.
    T& tagWindowTitle(const std::string& title) { return this->addCallerText(MUIA_Window_Title, title); }
    T& tagWindowTitle(const char* title) { return this->addCallerText(MUIA_Window_Title, title); }
    T& tagWindowTitle(std::string&&) = delete;

protected:
    using PendisplayBuilderTemplate<T, U>::PendisplayBuilderTemplate;
};

class PoppenBuilder : public PoppenBuilderTemplate<PoppenBuilder, Poppen> {
public:
    PoppenBuilder() : PoppenBuilderTemplate(Poppen::className) {}
};

}  // namespace MUI
