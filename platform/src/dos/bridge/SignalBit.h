#ifndef STANDIN_DOS_BRIDGE_SIGNALBIT_H
#define STANDIN_DOS_BRIDGE_SIGNALBIT_H

#include <exec/types.h>
#include <proto/exec.h>

namespace standin::bridge {

// A signal bit of the calling task's own, freed with it.
class SignalBit {
public:
    SignalBit() : bit_(AllocSignal(-1)) {}
    ~SignalBit()
    {
        if (bit_ >= 0) {
            FreeSignal(bit_);
        }
    }
    SignalBit(const SignalBit&) = delete;
    SignalBit& operator=(const SignalBit&) = delete;
    bool valid() const { return bit_ >= 0; }
    ULONG mask() const { return bit_ >= 0 ? 1UL << bit_ : 0; }

private:
    BYTE bit_;
};

}  // namespace standin::bridge

#endif
