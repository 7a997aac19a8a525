#ifndef STANDIN_OPENURL_H
#define STANDIN_OPENURL_H

// Test API of the stand-in's openurl.library: the addresses the program asked
// to open, what the browser opener answers, and failures of the library.
// For tests only, never for the program.
//
//   standin::openurl::recordOnly();              // no browser; every open succeeds
//   ... program opens an address ...
//   EXPECT_EQ(standin::openurl::openedAddresses(), {"https://..."});
//   standin::openurl::failOpen();                // OpenLibrary fails
//   standin::openurl::setVersion(5);             // OpenLibrary reports version 5
//   standin::openurl::reset();                   // all of the above undone

#include <functional>
#include <string>
#include <vector>

#include <exec/types.h>
#include <utility/tagitem.h>

namespace standin::openurl {

struct Call {
    std::string url;
    std::vector<struct TagItem> tags;  // the options, control tags followed
};

// Every address given to URL_OpenA, unchanged and in order.
std::vector<std::string> openedAddresses();
std::vector<Call> calls();
void clearCalls();

// What starts the browser for an address; true when it was started. The
// default starts the host's opener (xdg-open) with the address as its one
// argument; nullptr restores it.
using Launcher = std::function<bool(const std::string& url)>;
void setLauncher(Launcher launcher);
// No browser is started; every open reports `succeed`.
void recordOnly(bool succeed = true);

void failOpen(bool fail = true);
// The version OpenLibrary reports (the library is version 7 by default).
void setVersion(UWORD version);

// Calls cleared, record-only with success, the library openable again.
void reset();

}  // namespace standin::openurl

#endif
