#pragma once

// Checks the driver's actions share.

#include <intuition/classusr.h>
#include <standin/driver.h>

namespace sim::detail {

// A window that takes a person's input: an open window of an awake
// application.
Result checkInputWindow(Object *window);

}  // namespace sim::detail
