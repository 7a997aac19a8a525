/*
 * Swaps the current directory's name string for the length of a scope and puts the old one back at
 * the end.
 */
#include "AOS/Dos/CurrentDirNameScope.hpp"

#include <iostream>
#include <stdexcept>

#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

CurrentDirNameScope::CurrentDirNameScope(const std::string& name, bool throwOnError)
    : name(name)
    , previous(Library::GetCurrentDirName())
{
    if (!SetCurrentDirName(name.c_str())) {
        const std::string message = "AOS::Dos::CurrentDirNameScope::CurrentDirNameScope(const string&, bool)"
                                    " SetCurrentDirName("
            + name + ") failed!";
        if (throwOnError)
            throw std::runtime_error(message);
        std::cerr << message << "\n";
    }
}

CurrentDirNameScope::~CurrentDirNameScope()
{
    // The old name is empty when it could not be read; there is then nothing to restore and the
    // new name stays.
    if (!previous.empty())
        SetCurrentDirName(previous.c_str());
}

}  // namespace AOS::Dos
