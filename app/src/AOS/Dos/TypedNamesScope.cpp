/*
 * Switches typed names on and later restores the saved setting, so scopes nest.
 */
#include "AOS/Dos/TypedNamesScope.hpp"

#include <dos/typednames.h>

namespace AOS::Dos {

TypedNamesScope::TypedNamesScope() : before(SetTypedNames(TRUE) != FALSE) {}

TypedNamesScope::~TypedNamesScope() { SetTypedNames(before ? TRUE : FALSE); }

}  // namespace AOS::Dos
