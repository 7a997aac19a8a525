#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include <workbench/startup.h>

#include "AOS/WorkbenchCliScope.hpp"
#include "App/AppCore.hpp"
#include "App/StartAheadScope.hpp"
#include "Core/AppMigrations.hpp"
#include "Core/ArgumentsReader.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/ToolTypesReader.hpp"
#include "Git/EarlyQueriesScope.hpp"

namespace {

void printVersionBanner()
{
    std::cout << "Quillmere 0.16.30 (24.07.2024)" << std::endl;
    std::cout << "Copyright (C) the Quillmere developers. Free software, without warranty." << std::endl;
}

AppMigrations& appMigrations()
{
    static AppMigrations migrations;
    return migrations;
}

// Returns false when the start asked only for the argument list.
bool readStartOptions(int argc, char** argv)
{
    if (argc > 0)
        return !ArgumentsReader(argc, argv).quitRequested;
    // Started from Workbench: argv carries the start-up message.
    ToolTypesReader(reinterpret_cast<WBStartup*>(argv));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Ends before the closing line or the failure line is written.
    std::optional<WorkbenchCliScope> workbenchCli;
    try {
        printVersionBanner();
        workbenchCli.emplace();

        if (readStartOptions(argc, argv)) {
            // git answers the start's questions (they need neither the
            // settings nor a repository) while the rest of the start runs.
            const Git::EarlyQueriesScope earlyGitQueries;
            appMigrations().run();
            // Read the settings before any component is built.
            SettingsManagerCore::instance();
            // The first window's questions to git run while it is built.
            const StartAheadScope startAhead;
            AppCore::instance().run();
        }

        workbenchCli.reset();
        std::cout << "Application finished!" << std::endl;
        return 0;
    } catch (const std::runtime_error& error) {
        workbenchCli.reset();
        std::cerr << "Runtime exception: " << error.what() << std::endl;
        return -1;
    } catch (const std::exception& error) {
        workbenchCli.reset();
        std::cerr << "Exception: " << error.what() << std::endl;
        return 20;
    } catch (...) {
        workbenchCli.reset();
        std::cerr << "Unknown exception (...)" << std::endl;
        return 20;
    }
}
