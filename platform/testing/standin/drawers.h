#ifndef STANDIN_DRAWERS_H
#define STANDIN_DRAWERS_H

// Test API of the command shell's built-in "open": the drawers it was asked
// to show (host paths, in order), and a record-only mode in which no file
// manager starts. For tests only, never for the program.

#include <string>
#include <vector>

namespace standin::drawers {

std::vector<std::string> openedDrawers();
// No file manager is started; every open of a drawer succeeds.
void recordOnly(bool on = true);
// Nothing recorded, and file managers start again.
void reset();

}  // namespace standin::drawers

#endif
