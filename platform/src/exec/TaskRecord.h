#ifndef STANDIN_EXEC_TASKRECORD_H
#define STANDIN_EXEC_TASKRECORD_H

// The stand-in's side of a task record (Task::tc_Private points here).

#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <dos/dosextens.h>

namespace standin::exec {

struct CliStrings;
struct WaitSource;

struct TaskRecord {
    struct Process process{};  // a plain task uses only its pr_Task
    std::string name;
    int wakeFd = -1;           // eventfd written by Signal
    struct Watch {
        int fd;
        ULONG signals;
        short events;
    };
    std::vector<Watch> watched;
    std::shared_ptr<WaitSource> waitSource;  // set and read by the task itself
    std::unique_ptr<CommandLineInterface> cli;
    std::vector<std::unique_ptr<char[]>> cliStrings;  // BSTRs of the CLI record
    std::string currentDirName;
    std::string programName;
    bool hostStreams = false;  // Input()/Output() default to the host's descriptors
    bool closeInput = false, closeOutput = false, closeError = false;
    bool ownsCurrentDir = false;
    bool thread = true;        // false for the Workbench record
    bool typedNames = false;   // its names were typed on a shell page (dos/typednames.h)

    TaskRecord();
    ~TaskRecord();
};

TaskRecord* recordOf(const struct Task* task);
// Hooks dos installs: what a process's end must release.
void setProcessExitHook(void (*hook)(struct Process*));
// Sets a BSTR field of a CLI record.
void setCliString(TaskRecord& record, BSTR& field, const std::string& text);
std::string bstrText(BSTR bstr);

// Whether messages are queued at the port, read under the port lock.
bool hasMessages(const struct MsgPort* port);
// Takes one given message out of a port's queue; false when it is not there.
bool takeMessage(struct MsgPort* port, struct Message* message);
// Called for every message put to a port (PutMsg, ReplyMsg), before it is
// queued: dos watches its packets' answers through it.
void setDeliveryHook(void (*hook)(struct Message* message, struct MsgPort* port));
// Whether the message has been replied, read under the port lock.
bool messageReplied(const struct Message* message);

// The Forbid lock, released while the holder waits.
int releaseForbidFully();
void reacquireForbid(int depth);

}  // namespace standin::exec

#endif
