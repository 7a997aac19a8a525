#pragma once

#include <string>

namespace xtest {

// The full path of a program on PATH ("" when there is none), found before
// a fork so that the child only calls execve.
std::string onPath(const std::string& name);

}  // namespace xtest
