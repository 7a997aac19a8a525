#pragma once

#include <string>

#include <exec/libraries.h>

// Holds openurl.library (version 6 or later) open in the program's one
// library base. At most one scope exists at a time.
//
// optional: a missing or too old library leaves the scope closed (isOpen()
// answers false) instead of throwing; the callers then tell the user.
class OpenURLBaseScope {
public:
    explicit OpenURLBaseScope(bool optional);
    ~OpenURLBaseScope();
    OpenURLBaseScope(const OpenURLBaseScope&) = delete;
    OpenURLBaseScope& operator=(const OpenURLBaseScope&) = delete;

    static bool isOpen();
    static struct Library* base();

private:
    // Only the scope that opened the base closes it: a scope left closed
    // must not close the library of a later scope.
    bool owner = false;
};

// Shows the address in the user's browser; true when the library reports
// success. Callers check OpenURLBaseScope::isOpen() first.
bool openURL(const std::string& url);
