#pragma once

// The console handler's drawer for the mount scope's tests: while the object
// lives, a directory that can hold skelda/SKELDA (naming the built handler
// library) is the current directory, and the process's output stream goes
// to a file there, where the lines of failed commands land. At its end the
// device is taken off the DOS list when it is still there.

#include <string>

#include <gtest/gtest.h>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>

#include "support/TemporaryDirectory.hpp"

// Last: system() runs its line through the DOS shell.
#include <dos/shellcmd.h>

class ConsoleDrawer {
public:
    ConsoleDrawer()
    {
        directoryLock = Lock(directory.platformPath().c_str(), SHARED_LOCK);
        EXPECT_NE(directoryLock, 0u);
        previousDirectory = CurrentDir(directoryLock);
        outputFile = Open((directory.platformPath() + "/output").c_str(), MODE_NEWFILE);
        EXPECT_NE(outputFile, 0u);
        previousOutput = SelectOutput(outputFile);
    }

    ~ConsoleDrawer()
    {
        if (deviceListed()) {
            system("assign skelda: dismount");
        }
        SelectOutput(previousOutput);
        Close(outputFile);
        CurrentDir(previousDirectory);
        UnLock(directoryLock);
    }

    ConsoleDrawer(const ConsoleDrawer&) = delete;
    ConsoleDrawer& operator=(const ConsoleDrawer&) = delete;

    // skelda/SKELDA in the current directory, naming the built handler.
    void writeMountFile() const
    {
        directory.write("skelda/SKELDA", "# console handler of the shell tab\nHandler = " +
                                             platformPathOf(QUILLMERE_SKELDA_HANDLER) + "\nStackSize = 65536\n");
    }

    static bool deviceListed()
    {
        DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
        const bool found = FindDosEntry(list, "skelda", LDF_DEVICES) != nullptr;
        UnLockDosList(LDF_DEVICES | LDF_READ);
        return found;
    }

    // What reached the output stream so far.
    std::string output() const { return directory.read("output"); }

    TemporaryDirectory directory;

private:
    BPTR directoryLock = 0;
    BPTR previousDirectory = 0;
    BPTR outputFile = 0;
    BPTR previousOutput = 0;
};
