#pragma once

#include <string>

#include <exec/types.h>

// The command line that starts the first shell on the console handler for
// the shell service whose handle (its main port's address) is given: the
// handle in lower-case hexadecimal without prefix or leading zeros.
std::string shellStartCommand(IPTR serviceHandle);
