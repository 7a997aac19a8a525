#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class SelectLicenseTemplateWindow : public PlainWindow {
public:
    SelectLicenseTemplateWindow() : PlainWindow("Select license template...", WindowIds::SelectLicenseTemplate) {}
};

}  // namespace Components
