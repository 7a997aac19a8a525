#include "MUI/ApplicationScope.hpp"

#include "MUI/ApplicationContextCore.hpp"

namespace MUI {

ApplicationScope::ApplicationScope(const Application& application)
    : ObjectScope(application.object())
{
    ApplicationContextCore::instance().setApplication(object());
    Application(object()).Load();
}

ApplicationScope::~ApplicationScope()
{
    // The settings are saved before ObjectScope disposes the tree.
    Application(object()).Save();
}

}  // namespace MUI
