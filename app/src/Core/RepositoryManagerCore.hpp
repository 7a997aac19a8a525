#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/DataFile.hpp"
#include "Core/Repository.hpp"

// The user's list of repositories, kept in "PROGDIR:settings/quillmere.repositories.json".
// Owns its entries: a pointer taken from the list stays valid until that
// entry is removed or the list is reloaded or cleared.
class RepositoryManagerCore {
public:
    static RepositoryManagerCore& instance();

    // Loads the list file; a missing file is created with the empty list. A
    // file that is there but cannot be read gives the empty list and is kept
    // (storedFile()).
    RepositoryManagerCore();
    // The same on another list file (tests, tools).
    explicit RepositoryManagerCore(const std::string& path);
    RepositoryManagerCore(const RepositoryManagerCore&) = delete;
    RepositoryManagerCore& operator=(const RepositoryManagerCore&) = delete;
    // Saves the list.
    ~RepositoryManagerCore();

    void Load();
    // Never throws; a failure is reported on the standard error stream, and
    // its reason kept in storedFile().saveError().
    bool Save();
    // What is known of the list file beyond its entries.
    const DataFile::Keeper& storedFile() const { return file; }
    DataFile::Keeper& storedFile() { return file; }

    const Repository& getCurrent() const;
    // Null while no repository is current.
    const Repository* current() const { return currentEntry; }
    void setCurrent(const Repository* repository);
    std::vector<Repository*> getAll() const;
    // The drawer git last listed a repository's files in (the key of
    // Git::CurrentStatus::drawer), which actions on those files check they
    // still work in; empty while no listing of that path is known.
    void setListedDrawer(const std::string& path, const std::string& key);
    std::string listedDrawer(const std::string& path) const;
    bool contains(const Repository& repository) const;
    // A copy of the argument becomes the last entry and the list is saved;
    // null (and nothing saved) when an entry has the same path already or
    // the entry cannot be stored (canStore).
    Repository* add(const Repository& repository);
    // Whether the list file can hold the entry so that it reads back the
    // same: its name and path are UTF-8 text.
    static bool canStore(const Repository& repository);
    bool remove(const Repository* repository);
    // Takes a permutation of the current entries; anything else throws and
    // changes nothing. Not saved until the next add, remove or exit.
    void SetOrder(const std::vector<Repository*>& order);
    void clear();

    std::string kindName(const Repository::Kind& kind) const;
    Repository::Kind kindOf(const std::string& word) const;
    std::string toString() const;

    const std::string& path() const { return listPath; }

private:
    // The list as stored: what was read and not used stays, entries that
    // cannot be stored are left out.
    std::string serialize() const;
    nlohmann::json element(const Repository& entry) const;
    void read(const nlohmann::json& document);
    std::vector<std::unique_ptr<Repository>>::const_iterator find(const Repository* repository) const;

    const std::string mockName = "mock";
    const std::string gitName = "git";
    const std::string githubName = "github";
    const std::string gitlabName = "gitlab";
    std::string listPath;
    std::vector<std::unique_ptr<Repository>> entries;
    Repository* currentEntry = nullptr;
    std::string listedPath;
    std::string listedKey;
    // The file's own text of each entry read and of the list's other keys,
    // written back with the entries' present values. Kept out of line, so
    // that the many files including this header need not read the JSON
    // library's.
    struct StoredText;
    std::unique_ptr<StoredText> stored;
    DataFile::Keeper file;
};
