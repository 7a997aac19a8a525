#ifndef STANDIN_DEVICES_H
#define STANDIN_DEVICES_H

// Test API: tests may register their own exec devices and libraries (a fake
// device to drive DoIO/SendIO/AbortIO paths) through the stand-in's registry.
#include "../../src/exec/Registry.h"

#endif
