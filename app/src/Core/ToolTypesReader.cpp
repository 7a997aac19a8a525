/*
 * Turns two tool types of the program's icon into switches of the git service. Construction does
 * the whole job: it checks the start-up message, enters the icon's drawer, reads the icon and sets
 * what it finds. A failed check throws, so no object comes to be.
 */
#include "Core/ToolTypesReader.hpp"

#include <iostream>
#include <stdexcept>

#include <workbench/startup.h>

#include "AOS/Dos/CurrentDirScope.hpp"
#include "AOS/Icon/DiskObjectScope.hpp"
#include "Git/ServiceManagerCore.hpp"

ToolTypesReader::ToolTypesReader(WBStartup* startup) : startup(startup) { Parse(); }

void ToolTypesReader::Parse()
{
    static const std::string signature = "void ToolTypesReader::Parse()";
    if (startup == nullptr)
        throw std::runtime_error(signature + " WBStartup is null!");

    std::cout << "number of args/tooltypes received = " << startup->sm_NumArgs << std::endl;

    // Entry 0 is the program itself; entries after it are not read.
    const WBArg* const program = startup->sm_NumArgs > 0 ? &startup->sm_ArgList[0] : nullptr;
    if (program == nullptr || program->wa_Name == nullptr)
        throw std::runtime_error(signature + " sm_ArgList[0]->wa_Name is null!");
    const std::string name(reinterpret_cast<const char*>(program->wa_Name));
    if (program->wa_Lock == 0)
        throw std::runtime_error(signature + "wa_Name = " + name + " but sm_ArgList[0]->wa_Lock is null!");

    // The icon's name is relative to its drawer.
    const AOS::Dos::CurrentDirScope drawer(program->wa_Lock);
    // Made after the drawer scope, so it is destroyed first, while that scope still holds.
    const AOS::Icon::DiskObjectScope icon(name);
    if (icon.findToolType(mock))
        Git::ServiceManager().enableMock();
    if (icon.findToolType(gitdebug))
        Git::ServiceManager().enableDebug();
}
