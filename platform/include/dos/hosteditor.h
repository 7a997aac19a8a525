#ifndef DOS_HOSTEDITOR_H
#define DOS_HOSTEDITOR_H

// Stand-in extension. A host program that the shell starts (git) runs the
// editor it is given by itself, through the host's /bin/sh, with the file
// as its last argument. HostEditorCommand gives that command for the
// platform's text editor (sys:Applications/Vessmark/Vessmark), started as
// "run DETACH" starts it: the host editor the editor program chooses
// ($VISUAL or else $EDITOR in a terminal window, else xdg-open), in the
// background, so the host program goes on at once and the file is edited in
// its own window. Empty, with `why` set to the editor program's error line
// ("Vessmark: no display to edit on"), when no editor can be shown here.

#include <string>

std::string HostEditorCommand(std::string& why);

#endif
