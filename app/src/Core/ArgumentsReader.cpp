/*
 * Walks the command line once, during construction, and applies each known switch as soon as it is
 * read. next() hands out the words and Parse() compares them; unknown words are reported and
 * skipped.
 */
#include "Core/ArgumentsReader.hpp"

#include <iostream>

#include "Git/ServiceManagerCore.hpp"

// The in-class initialisers have run before Parse, so nextIndex already stands at 1, past the
// program name.
ArgumentsReader::ArgumentsReader(int argc, char** argv) : argc(argc), argv(argv) { Parse(); }

std::string ArgumentsReader::next()
{
    if (nextIndex >= argc)
        return "";
    const char* word = argv[nextIndex++];
    return word != nullptr ? word : "";
}

void ArgumentsReader::Parse()
{
    if (argc <= 1) {
        std::cout << "use `Quillmere help` to get available command line arguments" << std::endl;
        return;
    }
    // An empty word ends the arguments, as the end of the vector does.
    for (std::string word = next(); !word.empty(); word = next()) {
        // Help ends the reading at once, but switches before it have taken effect: "mock help"
        // still enables the mock.
        if (word == help) {
            printHelp();
            quitRequested = true;
            return;
        }
        if (word == mock)
            Git::ServiceManager().enableMock();
        else if (word == gitdebug)
            Git::ServiceManager().enableDebug();
        else
            std::cerr << "unknown argument: " << word << std::endl;
    }
}

void ArgumentsReader::printHelp() const
{
    std::cout << "available arguments:" << std::endl;
    std::cout << help << std::endl;
    std::cout << mock << " - simulate all git actions with mock data/results" << std::endl;
    std::cout << gitdebug << " - debug/trace all git commands" << std::endl;
}
