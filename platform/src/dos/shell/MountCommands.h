#ifndef STANDIN_DOS_SHELL_MOUNTCOMMANDS_H
#define STANDIN_DOS_SHELL_MOUNTCOMMANDS_H

// The shell's built-ins "mount FILE" and "assign NAME: DISMOUNT". Both run in
// the calling process and set its IoErr.
//
// mount reads the mount file FILE (MountFile.h; relative to the command's
// directory) and mounts the device named by FILE's last component with the
// handler library it names (relative to the mount file's drawer). 0 when
// mounted; 20 with a line on the error stream when FILE is missing or
// malformed, the library or its entry is not found, or a device of that
// name exists; nothing changes then.
//
// assign NAME: DISMOUNT takes a mounted device off the DOS list: later opens
// fail with ERROR_DEVICE_NOT_MOUNTED, running handler processes go on, and
// the library is closed when the last of them ends. 0, or 20 when no mounted
// device has that name. Other forms of assign are not built in (20).

#include "dos/shell/Shell.h"

namespace standin::shell {

int mountCommand(const CommandLine& command, const Context& context);
int assignCommand(const CommandLine& command, const Context& context);

}  // namespace standin::shell

#endif
