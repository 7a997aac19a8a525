#pragma once

#include <string>

struct WBStartup;

// Reads the switches of a start from the Workbench: the tool types "MOCK"
// and "GITDEBUG" of the program's icon, at construction. Throws when the
// start-up message does not name the icon or its icon cannot be read.
class ToolTypesReader {
public:
    explicit ToolTypesReader(WBStartup* startup);

    void Parse();

    const std::string mock = "MOCK";
    const std::string gitdebug = "GITDEBUG";
    WBStartup* startup;  // not owned
};
