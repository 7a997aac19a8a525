// A small library loaded with dlopen by the registry test: it makes a port
// and publishes a semaphore through the stand-in it binds to.
#include <proto/exec.h>

namespace {
SignalSemaphore semaphore{};
char name[] = "registry-probe";
}  // namespace

extern "C" __attribute__((visibility("default"))) MsgPort* RegistryProbe_Publish(void) {
    semaphore.ss_Link.ln_Name = name;
    AddSemaphore(&semaphore);
    return CreateMsgPort();
}

extern "C" __attribute__((visibility("default"))) void RegistryProbe_Withdraw(MsgPort* port) {
    RemSemaphore(&semaphore);
    DeleteMsgPort(port);
}
