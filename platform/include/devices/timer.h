#ifndef DEVICES_TIMER_H
#define DEVICES_TIMER_H

// timer.device: a TR_ADDREQUEST request comes back on its reply port once
// the time in tr_time has passed (or with IOERR_ABORTED after AbortIO).
// The time value is named TimeVal here so that it never clashes with the
// host's struct timeval.

#include <exec/io.h>

#define TIMERNAME "timer.device"

#define UNIT_MICROHZ 0
#define UNIT_VBLANK  1

#define TR_ADDREQUEST (CMD_NONSTD)
#define TR_GETSYSTIME (CMD_NONSTD + 1)
#define TR_SETSYSTIME (CMD_NONSTD + 2)

struct TimeVal {
    ULONG tv_secs;
    ULONG tv_micro;  // may exceed 10^6 on a request: the device carries it into the seconds
};

struct timerequest {
    struct IORequest tr_node;
    struct TimeVal tr_time;
};

#endif
