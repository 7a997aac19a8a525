#pragma once

// The toolkit's side of scripted input (standin/script.h): the application's
// input method hands its turns to the installed script.

#include <functional>
#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::detail {

// Called by MUIM_Application_NewInput after the due ticks when no id is
// queued. Runs at most one step (or the idle callback, or queues the quit
// id). True when the script wants the loop back at once: the application's
// own signal has then been set, so that a Wait returns. Throws sim::Stalled
// when there is nothing left to do after the quit.
bool scriptTurn(Object *app, BYTE signalBit);

// `report` is called with each failed check as it is recorded (a run that
// hangs still tells what failed before).
void onFailedCheck(std::function<void(const std::string &)> report);

// The application is being disposed: steps left are recorded as `script`.
void scriptApplicationGone(Object *app);

}  // namespace sim::detail
