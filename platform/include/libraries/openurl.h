#ifndef LIBRARIES_OPENURL_H
#define LIBRARIES_OPENURL_H

// openurl.library: shows a web address in the user's browser.

#include <exec/types.h>
#include <utility/tagitem.h>

#define OPENURLNAME "openurl.library"
#define OPENURLVER 6

// Options of URL_OpenA; each takes a truth value.
#define URL_Tagbase       0x80000000UL
#define URL_Show          (URL_Tagbase + 1)  // bring the browser's screen to the front
#define URL_BringToFront  (URL_Tagbase + 2)  // bring the browser's window to the front
#define URL_NewWindow     (URL_Tagbase + 3)  // open the address in a new window
#define URL_Launch        (URL_Tagbase + 4)  // start the browser when it is not running

#endif
