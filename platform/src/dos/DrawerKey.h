#pragma once

#include <string>

namespace standin::dos {

// The identity of the object an open descriptor holds, as a text ("device:
// node"): the same for every descriptor of one drawer, whatever its names;
// empty when it cannot be looked at.
std::string drawerKey(int fd);

// Copies the key into a caller's buffer; false when it does not fit (or is
// empty), with IoErr() set.
bool copyDrawerKey(const std::string& key, char* buffer, long size);

}  // namespace standin::dos
