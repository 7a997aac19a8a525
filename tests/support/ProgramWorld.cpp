#include "ProgramWorld.hpp"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

ProgramWorld::ProgramWorld()
{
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
    stubs.write("bin/" + name, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + record +
                                   ".part'\nmv '" + record + ".part' '" + record + "'\n");
    std::filesystem::permissions(stubs.file("bin/" + name), std::filesystem::perms::owner_all);
}

bool ProgramWorld::stubRan(const std::string& name) const
{
    return std::filesystem::exists(stubs.file("records/" + name));
}

std::vector<std::string> ProgramWorld::stubRecord(const std::string& name) const
{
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
    options.environment["PATH"] = stubs.file("bin") + ":" + hostPath;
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
