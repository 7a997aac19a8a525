#pragma once

#include <string>

// Reads the switches given on the shell's command line ("help", "mock",
// "gitdebug") at construction and sets them on the git service manager.
class ArgumentsReader {
public:
    ArgumentsReader(int argc, char** argv);

    std::string next();
    void Parse();
    void printHelp() const;

    const std::string help = "help";
    const std::string mock = "mock";
    const std::string gitdebug = "gitdebug";
    int argc;
    char** argv;  // not owned
    int nextIndex = 1;
    // Set once help was printed: the program ends without doing anything.
    bool quitRequested = false;
};
