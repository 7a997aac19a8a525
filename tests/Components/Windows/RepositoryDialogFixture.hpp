#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <proto/dos.h>
#include <standin/dos.h>

#include "AOS/Dos/HostPath.hpp"
#include "Core/EventArguments/StringEventArgument.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitFixture.hpp"

// The repository dialogs against real git, inside the registry's windows.
//
// The test's drawer "work" has the assign TestWork: and holds
//   repo/        a git repository with one commit
//   empty/       an empty drawer
//   files/       a drawer with a file
//   dotgitfile/  a drawer whose ".git" is a plain file
//   file.txt     a file
//   cwd/here/    the current drawer while the test runs (so that its
//                parents, where "/" and "//" lead, lie in the test's drawer)
// A bare repository "remote.git" beside it has the repository's commit, and
// the private global configuration maps https://example.test/owner/repo.git
// to it; https://example.test/owner/missing.git maps to a path that does not
// exist, so cloning it fails without the network.
class RepositoryDialogFixture : public ComponentFixture {
protected:
    static constexpr const char* MappedUrl = "https://example.test/owner/repo.git";
    static constexpr const char* MissingUrl = "https://example.test/owner/missing.git";

    RepositoryDialogFixture()
    {
        git.init("work/repo");
        git.write("a.txt", "one\n");
        git.commitAll("first");
        bare = git.makeBareRemote("remote.git");
        git.git({"push", "-q", "origin", "main"});
        git.setGlobalConfig("url." + bare + ".insteadOf", MappedUrl);
        git.setGlobalConfig("url." + git.hostPath("nowhere.git") + ".insteadOf", MissingUrl);

        std::filesystem::create_directories(work("empty"));
        std::filesystem::create_directories(work("files"));
        std::filesystem::create_directories(work("dotgitfile"));
        std::filesystem::create_directories(work("cwd/here"));
        writeHost(work("files/notes.txt"), "notes\n");
        writeHost(work("dotgitfile/.git"), "gitdir: elsewhere\n");
        writeHost(work("file.txt"), "text\n");
        standin::addAssign("TestWork", work(""));

        BPTR here = Lock("TestWork:cwd/here", SHARED_LOCK);
        previousDirectory = CurrentDir(here);
        rootEntries = entries(git.root());
    }

    ~RepositoryDialogFixture() override
    {
        UnLock(CurrentDir(previousDirectory));
        standin::removeAssign("TestWork");
    }

    // Shows the registry's windows in an application and opens the window.
    void open(Components::WindowRoot& dialog)
    {
        show({});
        MUI::ApplicationContextCore::instance().setApplication(app);
        dialog.Open();
    }

    // Host path of a name in the test's drawer.
    std::string work(const std::string& name) const { return git.hostPath("work/" + name); }

    static void writeHost(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    static std::string readHost(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::set<std::string> entries(const std::string& directory)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The canonical host path, for comparing drawers.
    static std::string canonical(const std::string& hostPath)
    {
        std::error_code error;
        const auto path = std::filesystem::canonical(hostPath, error);
        return error ? std::string("(missing) ") + hostPath : path.string();
    }
    // The drawer a platform path names.
    static std::string drawerOf(const std::string& platformPath) { return canonical(AOS::Dos::hostPath(platformPath)); }

    std::string text(Object* object) const { return inspector.text(object); }
    std::string text(const MUI::Root& object) const { return text(object.object()); }
    bool disabled(Object* object) const { return inspector.get(object, MUIA_Disabled) != 0; }
    bool disabled(const MUI::Root& object) const { return disabled(object.object()); }
    bool isOpen(const Components::WindowRoot& dialog) const
    {
        return inspector.get(dialog.object(), MUIA_Window_Open) != 0;
    }
    // git's output of a command in a drawer (host path).
    std::string gitIn(const std::string& directory, const std::vector<std::string>& arguments) const
    {
        return git.gitRun(arguments, "", directory).out;
    }
    std::vector<std::string> listedPaths() const
    {
        std::vector<std::string> paths;
        for (const Repository* entry : RepositoryManagerCore::instance().getAll()) {
            paths.push_back(entry->path);
        }
        return paths;
    }

    GitFixture git;
    std::string bare;
    BPTR previousDirectory = 0;
    // What the fixture's own drawer holds before the test: nothing the
    // program does may add to it outside "work".
    std::set<std::string> rootEntries;
    EventRecorder events{EventId::RepositoryAdded, EventId::CurrentRepositoryChanged, EventId::LogError,
                         EventId::LogCommand, EventId::LogErrorOutput, EventId::LogFatal};
    // The ids delivered, output-log lines left out.
    std::vector<int> announced() const
    {
        std::vector<int> ids;
        for (const int id : events.ids()) {
            if (id < EventId::LogInfo || id > EventId::LogFatal) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // The git command lines published, in order.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : events.details(EventId::LogCommand)) {
            if (line.rfind("git ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};
