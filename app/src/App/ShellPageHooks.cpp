#include "App/ShellPageHooks.hpp"

#include "Components/Main/AppWindow.hpp"
#include "Components/WindowIds.hpp"
#include "Core/AppCoreAccessor.hpp"
#include "MUI/Group.hpp"

namespace {

// The bottom panel's group of shell pages; the wrapper throws when the
// window holds none.
MUI::Group shellPagesGroup()
{
    return MUI::Group(appCoreAccessor().appWindow().root().FindUData(WindowIds::CliGroup.id));
}

}  // namespace

ULONG AppCore_AddShellPage(Object* page)
{
    MUI::Group group = shellPagesGroup();
    group.AddTail(page);
    group.Update();
    return 1;
}

void AppCore_RemoveShellPage(Object* page)
{
    MUI::Group group = shellPagesGroup();
    group.Remove(page);
    group.Update();
}
