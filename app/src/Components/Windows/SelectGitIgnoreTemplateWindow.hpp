#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class SelectGitIgnoreTemplateWindow : public PlainWindow {
public:
    SelectGitIgnoreTemplateWindow() : PlainWindow("Select .gitignore template...", WindowIds::SelectGitIgnoreTemplate) {}
};

}  // namespace Components
