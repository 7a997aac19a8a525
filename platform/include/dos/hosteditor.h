#ifndef DOS_HOSTEDITOR_H
#define DOS_HOSTEDITOR_H

// Stand-in extension (see dos/README.md). A host program that the shell starts
// (git) runs the editor it is given by itself, through the host's /bin/sh,
// with the file as its last argument. HostEditorCommand gives that command
// for the platform's text editor (sys:Applications/Vessmark/Vessmark),
// started as "run DETACH" starts it: the host editor the editor program
// chooses ($VISUAL or else $EDITOR in a terminal window, else xdg-open), in
// the background, so the host program goes on at once and the file is
// edited in its own window.
//
// DOSTRUE with the command, NUL-terminated, in buffer. DOSFALSE with
// IoErr() ERROR_OBJECT_NOT_FOUND when no editor can be shown here, the
// editor program's error line ("Vessmark: no display to edit on") then in
// buffer; ERROR_LINE_TOO_LONG when length cannot hold the text.

#include <exec/types.h>

LONG HostEditorCommand(STRPTR buffer, LONG length);

#endif
