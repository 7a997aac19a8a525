#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/EnvironmentScope.hpp"

// A throw-away git repository in a temporary directory, with git run under a
// private HOME and configuration so that the user's settings cannot change
// its output. The environment from before comes back at its end.
class GitSandbox {
public:
    GitSandbox();
    ~GitSandbox();
    GitSandbox(const GitSandbox&) = delete;
    GitSandbox& operator=(const GitSandbox&) = delete;

    // Runs git with these arguments in the repository (no shell involved)
    // and returns its standard output; fails the test on a non-zero exit.
    std::string git(const std::vector<std::string>& arguments) const;

    void write(const std::string& name, const std::string& text) const;
    void makeExecutable(const std::string& name) const;
    std::filesystem::path path(const std::string& name) const;

private:
    EnvironmentScope environment;
    std::filesystem::path root;
    std::filesystem::path repository;
};
