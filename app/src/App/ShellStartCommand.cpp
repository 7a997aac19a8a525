/*
 * Formats the handle into a fixed shell command: 0x1A2B00, for instance, gives PORT1a2b00.
 */
#include "App/ShellStartCommand.hpp"

#include <sstream>

std::string shellStartCommand(IPTR serviceHandle)
{
    std::ostringstream line;
    line << "run newshell skelda:PORT" << std::hex << std::nouppercase << serviceHandle
         << " from skelda/morvash-startup";
    return line.str();
}
