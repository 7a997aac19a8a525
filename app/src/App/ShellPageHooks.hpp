#pragma once

#include <exec/types.h>
#include <intuition/classusr.h>

// How the shell service puts terminal pages into the main window's shell
// pages group and takes them out. Both run on the program's task.

// Adds the page at the end of the group; 1 (the service counts the page as
// open only after a non-zero result).
ULONG AppCore_AddShellPage(Object* page);
// Takes the page out of the group without disposing it.
void AppCore_RemoveShellPage(Object* page);
