#include "Shell/ConsoleMountScope.hpp"
