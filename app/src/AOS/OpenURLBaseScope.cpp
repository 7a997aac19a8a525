/*
 * Opens openurl.library into the global base that the library's calls go through, and closes it
 * with the scope that opened it.
 */
#include "AOS/OpenURLBaseScope.hpp"

#include <stdexcept>

#include <proto/exec.h>
#include <proto/openurl.h>

namespace {
constexpr const char* Signature = "OpenURLBaseScope::OpenURLBaseScope(bool)";
}

OpenURLBaseScope::OpenURLBaseScope(bool optional)
{
    // Throws even with optional set: that flag only excuses a library that cannot be opened.
    if (OpenURLBase != nullptr) {
        throw std::runtime_error(std::string(Signature) + " " + OPENURLNAME + " already open!");
    }
    OpenURLBase = OpenLibrary(OPENURLNAME, OPENURLVER);
    owner = OpenURLBase != nullptr;
    if (!owner && !optional) {
        throw std::runtime_error(std::string(Signature) + " failed to open " + OPENURLNAME);
    }
}

OpenURLBaseScope::~OpenURLBaseScope()
{
    if (owner && OpenURLBase != nullptr) {
        CloseLibrary(OpenURLBase);
        // Makes isOpen answer false again and lets a later scope pass the constructor's check.
        OpenURLBase = nullptr;
    }
}

bool OpenURLBaseScope::isOpen()
{
    return OpenURLBase != nullptr;
}

struct Library* OpenURLBaseScope::base()
{
    return OpenURLBase;
}

bool openURL(const std::string& url)
{
    // Without tags the library's own defaults decide how the address is shown.
    return URL_OpenA(url.c_str(), nullptr) != 0;
}
