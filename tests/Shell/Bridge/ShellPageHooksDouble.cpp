// The program's shell page hooks for a test window: pages go into the
// group the test named (ShellTabFixture.hpp), as the program puts them into
// its bottom panel's shell group.

#include <stdexcept>

#include <libraries/mui.h>
#include <proto/intuition.h>

#include "App/ShellPageHooks.hpp"
#include "ShellTabFixture.hpp"

Object* ShellTabFixture::shellGroup = nullptr;

ULONG AppCore_AddShellPage(Object* page)
{
    if (!ShellTabFixture::shellGroup) throw std::runtime_error("AppCore_AddShellPage: no shell group");
    DoMethod(ShellTabFixture::shellGroup, MUIM_Family_AddTail, page);
    return 1;
}

void AppCore_RemoveShellPage(Object* page)
{
    if (!ShellTabFixture::shellGroup) throw std::runtime_error("AppCore_RemoveShellPage: no shell group");
    DoMethod(ShellTabFixture::shellGroup, MUIM_Family_Remove, page);
}
