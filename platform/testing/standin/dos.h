#ifndef STANDIN_DOS_H
#define STANDIN_DOS_H

// Test API of the stand-in's dos: assigns on host directories, the program
// directory, T:, the Workbench process record, and live locks/handles.
//
//   TemporaryDirectory dir;
//   standin::addAssign("Work", dir.path());   // "Work:x" is dir/x
//   standin::setProgramDirectory(dir.path()); // PROGDIR:

#include <cstddef>
#include <string>

struct Process;

namespace standin {

void addAssign(const std::string& name, const std::string& hostDirectory);
void removeAssign(const std::string& name);
// The directory PROGDIR: means when a process has not set its own. Default:
// $QUILLMERE_PROGRAM_DIR when set, else the directory of the executable.
void setProgramDirectory(const std::string& hostDirectory);
std::string programDirectory();
// The host directory behind T: (made on first use, 0700, removed at exit).
std::string temporaryDirectory();
// Makes T: a directory of the test's own, which is used as it is and left in
// place at exit ("" goes back to the private one).
void setTemporaryDirectory(const std::string& hostDirectory);
// The record named "Workbench" (a process with a CLI, no thread).
struct Process* workbenchProcess();
// What AOS_HandlerReleaseTicks answers (250 until a test sets another).
void setHandlerReleaseTicks(long ticks);
size_t liveLocks();
size_t liveFileHandles();
// The calling process forgets the name SetCurrentDirName gave its current
// drawer: GetCurrentDirName names the drawer of its current lock again, as
// in a process that never set one.
void forgetCurrentDirName();

}  // namespace standin

#endif
