#pragma once

struct Process;

// Lets a program started from Workbench (no CLI record of its own) use the
// Workbench process's CLI record while the scope lives, so that it can start
// shell commands. A process with its own CLI, or no "Workbench" process, is
// left alone. Never throws.
class WorkbenchCliScope {
public:
    WorkbenchCliScope();
    ~WorkbenchCliScope();

    WorkbenchCliScope(const WorkbenchCliScope&) = delete;
    WorkbenchCliScope& operator=(const WorkbenchCliScope&) = delete;

    // Whether a CLI record was borrowed.
    bool borrowed() const { return process != nullptr; }

private:
    Process* process = nullptr;
};
