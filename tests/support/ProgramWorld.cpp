/*
 * Sets up directories for a whole-program run and reads back what the run left in them. Settings
 * and the repository list go as JSON into the program's directory, stub scripts into a drawer of
 * their own; options() puts these paths into the options that both run() overloads pass on. What
 * is written before run() is what the program finds at its start, and the stubs' records are read
 * after it. The report functions print from inside a run, where the program's objects still exist.
 */
#include "ProgramWorld.hpp"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <iostream>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <nlohmann/json.hpp>
#include <standin/inspector.h>
#include <standin/openurl.h>

#include "Components/WindowIds.hpp"

ProgramWorld::ProgramWorld()
{
    // The stubs' shell redirection creates a file but not its directory, so this must exist before
    // a stub runs.
    stubs.makeDirectory("records");
}

void ProgramWorld::useRepository()
{
    writeRepositoryList(git.repositoryName(), git.platformPath(git.repositoryName()));
}

void ProgramWorld::writeRepositoryList(const std::string& name, const std::string& platformPath)
{
    nlohmann::json entry;
    entry["current"] = "";
    entry["kind"] = "git";
    entry["name"] = name;
    entry["path"] = platformPath;
    nlohmann::json document;
    document["repositories"] = nlohmann::json::array({entry});
    programDir.write("settings/quillmere.repositories.json", document.dump(2));
}

void ProgramWorld::writeExternalSettings(const std::string& cli, const std::string& editor)
{
    nlohmann::json document;
    document["external"]["cli"] = cli;
    document["external"]["editor"] = editor;
    programDir.write("settings/quillmere.json", document.dump(2));
}

void ProgramWorld::addStub(const std::string& name)
{
    const std::string record = stubs.file("records/" + name);
    // Written to a side file and renamed, so that a reader never sees half
    // a record.
    std::ostringstream script;
    // Called in /w as cli a "b c", the stub leaves three lines: /w, a, b c. A second call replaces
    // the record, so the last call is the one read.
    script << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << record << ".part'\n"
           << "mv '" << record << ".part' '" << record << "'\n";
    stubs.write("bin/" + name, script.str());
    std::filesystem::permissions(stubs.file("bin/" + name), std::filesystem::perms::owner_all);
}

bool ProgramWorld::stubRan(const std::string& name) const
{
    return std::filesystem::exists(stubs.file("records/" + name));
}

std::vector<std::string> ProgramWorld::stubRecord(const std::string& name) const
{
    // An empty result means the stub has not run; one that ran without arguments still leaves its
    // working directory.
    if (!stubRan(name)) {
        return {};
    }
    std::istringstream text(stubs.read("records/" + name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

sim::ProgramOptions ProgramWorld::options(const std::vector<std::string>& args) const
{
    sim::ProgramOptions options;
    options.args = args;
    options.programDir = programDir.path();
    options.temporaryDirectory = temporary.path();
    const auto path = options.environment.find("PATH");
    const std::string hostPath = path == options.environment.end() ? "/usr/bin:/bin" : path->second;
    // With /usr/bin:/bin as the host's path this gives <stubs>/bin:/usr/bin:/bin, so a stub hides
    // a host program of the same name.
    options.environment["PATH"] = stubs.file("bin") + ":" + hostPath;
    // Git then skips the system-wide configuration, so the host's settings there cannot change a
    // result.
    options.environment["GIT_CONFIG_NOSYSTEM"] = "1";
    return options;
}

sim::ProgramResult ProgramWorld::run(sim::Script script, const std::vector<std::string>& args) const
{
    return sim::runProgram(options(args), std::move(script));
}

sim::ProgramResult ProgramWorld::run(const std::string& scriptText, const std::vector<std::string>& args) const
{
    return sim::runProgram(options(args), scriptText);
}

namespace ProgramReport {

sim::Result requesters(Object* /*app*/)
{
    for (const sim::RequesterRecord& requester : sim::Inspector().requesters()) {
        std::cout << "requester: " << requester.body << std::endl;
    }
    return sim::Result::done();
}

sim::Result outputLog(Object* app)
{
    const sim::Inspector inspector;
    const std::vector<Object*> lists = inspector.byUserData(app, WindowIds::OutputLog.id);
    if (lists.empty()) {
        return sim::Result::refused("no output log");
    }
    for (const std::vector<std::string>& row : inspector.rows(lists.front())) {
        std::string text;
        for (const std::string& column : row) {
            // Columns are joined with nothing between them, and the escapes are removed from the
            // whole row afterwards.
            text += column;
        }
        std::cout << "log: " << sim::Inspector::plainText(text) << std::endl;
    }
    return sim::Result::done();
}

sim::Result openedAddresses(Object* /*app*/)
{
    for (const std::string& url : standin::openurl::openedAddresses()) {
        std::cout << "url: " << url << std::endl;
    }
    return sim::Result::done();
}

}  // namespace ProgramReport

sim::Result queueReturnId(Object* app, ULONG id)
{
    // The id is only queued here: the program acts on it when its loop next asks for input, after
    // this step has returned.
    DoMethod(app, MUIM_Application_ReturnID, id);
    return sim::Result::done();
}
