// The program's start-up: prepares the main process (task record with its
// CLI, program name, Ctrl-C as SIGBREAKF_CTRL_C) and calls the program's
// main as the platform's C start-up does: from a shell with the arguments,
// from the Workbench launcher (QUILLMERE_WORKBENCH set in the environment)
// with argc 0 and the start-up message as argv.

#include <cstdlib>
#include <cstring>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include <workbench/startup.h>
#include "exec/Tasks.h"

extern "C" int __real_main(int argc, char** argv);

namespace {

std::string baseName(const char* path) {
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

}  // namespace

extern "C" int __wrap_main(int argc, char** argv) {
    Process* self = standin::exec::currentProcess();  // the main task's record, with a CLI
    std::string name = baseName(argc > 0 ? argv[0] : nullptr);
    if (!name.empty()) SetProgramName(name.c_str());
    standin::exec::installBreakHandler();

    const char* workbench = std::getenv("QUILLMERE_WORKBENCH");
    if (!workbench || !*workbench) return __real_main(argc, argv);

    // Started from an icon: no CLI, and the message names the program's icon
    // (its drawer and its name).
    self->pr_CLI = 0;
    static BPTR programDir = Lock("PROGDIR:", SHARED_LOCK);
    static std::string iconName = name;
    static WBArg args[1];
    args[0].wa_Lock = programDir;
    args[0].wa_Name = reinterpret_cast<BYTE*>(iconName.data());
    static WBStartup message{};
    message.sm_Message.mn_Node.ln_Type = NT_MESSAGE;
    message.sm_Message.mn_Length = sizeof(WBStartup);
    message.sm_Process = &self->pr_MsgPort;
    message.sm_NumArgs = 1;
    message.sm_ArgList = args;
    return __real_main(0, reinterpret_cast<char**>(&message));
}
