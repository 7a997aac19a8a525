/*
 * Keeps an ordered list of repositories in memory and in one JSON file, with at most one entry
 * current. Loading goes through loadObject, which calls clear, then read; saving goes through
 * serialize, which merges each entry's present values into the JSON it was read from. The entries,
 * the current pointer and the stored JSON share the addresses of the same heap objects, so they
 * must be changed together. add and remove save at once, while setCurrent, SetOrder and clear
 * change memory only and wait for a later save or the destructor.
 */
#include "Core/RepositoryManagerCore.hpp"

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "AOS/FileUtils.hpp"
#include "Core/JsonDataFile.hpp"
#include "Core/Singleton.hpp"

namespace {

const char* const defaultListPath = "PROGDIR:settings/quillmere.repositories.json";

std::string hexAddress(const void* address)
{
    std::ostringstream text;
    text << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(address);
    return text.str();
}

}  // namespace

// Keyed by entry address: an element must go before its entry is destroyed, or a new entry given
// the same address would be saved with the old one's keys.
struct RepositoryManagerCore::StoredText {
    std::map<const Repository*, nlohmann::json> elements;
    nlohmann::json otherKeys;
};

RepositoryManagerCore& RepositoryManagerCore::instance()
{
    return Singleton<RepositoryManagerCore>::instance();
}

RepositoryManagerCore::RepositoryManagerCore() : RepositoryManagerCore(defaultListPath) {}

RepositoryManagerCore::RepositoryManagerCore(const std::string& path)
    : listPath(path), stored(std::make_unique<StoredText>())
{
    try {
        Load();
    } catch (...) {
        std::cerr << "RepositoryManagerCore::RepositoryManagerCore()" << " Load(" << listPath << ") failed!"
                  << std::endl;
        throw;
    }
}

RepositoryManagerCore::~RepositoryManagerCore() { Save(); }

void RepositoryManagerCore::Load()
{
    // With a missing file Save runs right after clear and writes {"repositories":null}, which read
    // takes back as the empty list.
    DataFile::loadObject(listPath, file,
                         {[this] { clear(); }, [this](const nlohmann::json& document) { read(document); },
                          [this] { return Save(); }, "the list is not a JSON object"});
}

void RepositoryManagerCore::read(const nlohmann::json& document)
{
    if (document.empty())
        return;
    const auto found = document.find("repositories");
    // The empty list is written as null, beside whatever other keys the
    // file holds; anything else that holds no list of repositories is not a
    // list this program wrote.
    if (found == document.end() || !(found->is_array() || found->is_null()))
        throw std::runtime_error("\"repositories\" holds no list");
    // Keys this program does not know go back into the file as they came.
    stored->otherKeys = document;
    stored->otherKeys.erase("repositories");
    if (found->is_null())
        return;

    for (const auto& element : *found) {
        // at and get throw on a missing key or a value that is no string; loadObject then calls
        // clear, so one bad element drops the whole list, not just itself.
        auto entry = std::make_unique<Repository>(element.at("name").get<std::string>(),
                                                  element.at("path").get<std::string>(),
                                                  kindOf(element.at("kind").get<std::string>()));
        // The value itself does not matter, only that it is not null: element writes an empty
        // string here.
        const bool isCurrent = element.contains("current") && !element["current"].is_null();
        // The address is taken before the move below; moving the unique_ptr does not move the
        // Repository, so the key stays right.
        stored->elements[entry.get()] = element;
        entries.push_back(std::move(entry));
        if (isCurrent)
            currentEntry = entries.back().get();
    }
    // Marked after the loop, so that of two elements with "current" only the last one becomes
    // active.
    if (currentEntry != nullptr)
        currentEntry->active = true;
}

bool RepositoryManagerCore::canStore(const Repository& repository)
{
    // JSON holds UTF-8 text only: a name or path of other bytes would not
    // read back as the same drawer.
    try {
        static_cast<void>(nlohmann::json(repository.name).dump());
        static_cast<void>(nlohmann::json(repository.path).dump());
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

nlohmann::json RepositoryManagerCore::element(const Repository& entry) const
{
    const auto kept = stored->elements.find(&entry);
    // Starting from the JSON that was read keeps keys this program does not use; an added entry
    // has none and starts empty.
    nlohmann::json element = kept != stored->elements.end() ? kept->second : nlohmann::json::object();
    const auto current = element.find("current");
    const bool markedCurrent = current != element.end() && !current->is_null();
    if (&entry == currentEntry && !markedCurrent)
        element["current"] = "";
    else if (&entry != currentEntry && markedCurrent)
        element.erase("current");
    // A kind word this program does not know is served as git and stays
    // what it was.
    const auto kind = element.find("kind");
    // For example a stored "other" gives Git, equal to an entry still of kind Git, so the word
    // stays; if the entry has become GitHub, "github" replaces it.
    if (kind == element.end() || !kind->is_string() || kindOf(kind->get<std::string>()) != entry.kind)
        element["kind"] = kindName(entry.kind);
    element["name"] = entry.name;
    element["path"] = entry.path;
    return element;
}

std::string RepositoryManagerCore::serialize() const
{
    nlohmann::json repositories;  // null for an empty list
    for (const auto& entry : entries) {
        // add has checked this already, but getAll hands out entries that can be changed since,
        // and one bad name would make dump throw for the whole document.
        if (canStore(*entry))
            repositories.push_back(element(*entry));
    }
    nlohmann::json document = stored->otherKeys.is_object() ? stored->otherKeys : nlohmann::json::object();
    document["repositories"] = repositories;
    return document.dump();
}

bool RepositoryManagerCore::Save()
{
    return file.saveReported(listPath, [this] { return serialize(); }, "void RepositoryManagerCore::Save()");
}

const Repository& RepositoryManagerCore::getCurrent() const
{
    if (currentEntry == nullptr)
        throw std::runtime_error(std::string("const Repository& RepositoryManagerCore::getCurrent() const") +
                                 " no current repository");
    return *currentEntry;
}

std::vector<std::unique_ptr<Repository>>::const_iterator RepositoryManagerCore::find(
    const Repository* repository) const
{
    // Only addresses are compared: a copy with the same name and path is not found, and null gives
    // end().
    return std::find_if(entries.begin(), entries.end(),
                        [repository](const auto& entry) { return entry.get() == repository; });
}

void RepositoryManagerCore::setCurrent(const Repository* repository)
{
    if (repository == nullptr) {
        if (currentEntry != nullptr)
            currentEntry->active = false;
        currentEntry = nullptr;
        return;
    }
    // The lookup comes first, so an unknown repository throws with the old current entry still in
    // place.
    const auto found = find(repository);
    if (found == entries.end())
        throw std::runtime_error(std::string("void RepositoryManagerCore::setCurrent(const Repository*)") +
                                 " repository not exists in Manager! " + repository->name);
    if (currentEntry != nullptr)
        currentEntry->active = false;
    currentEntry = found->get();
    currentEntry->active = true;
}

void RepositoryManagerCore::setListedDrawer(const std::string& path, const std::string& key)
{
    listedPath = path;
    listedKey = key;
}

std::string RepositoryManagerCore::listedDrawer(const std::string& path) const
{
    return path == listedPath ? listedKey : std::string();
}

std::vector<Repository*> RepositoryManagerCore::getAll() const
{
    std::vector<Repository*> all;
    all.reserve(entries.size());
    for (const auto& entry : entries)
        all.push_back(entry.get());
    return all;
}

bool RepositoryManagerCore::contains(const Repository& repository) const
{
    // Both paths pass through addPathSeparator before the comparison, which is otherwise exact;
    // the name and kind play no part.
    const std::string wanted = FileUtils::addPathSeparator(repository.path);
    return std::any_of(entries.begin(), entries.end(),
                       [&wanted](const auto& entry) { return FileUtils::addPathSeparator(entry->path) == wanted; });
}

Repository* RepositoryManagerCore::add(const Repository& repository)
{
    if (contains(repository) || !canStore(repository))
        return nullptr;
    // The vector may reallocate here, but it moves only the unique_ptrs, so pointers handed out
    // earlier stay valid.
    entries.push_back(std::make_unique<Repository>(repository));
    Repository* added = entries.back().get();
    // The copy is not current, whatever the argument says.
    added->active = false;
    Save();
    return added;
}

bool RepositoryManagerCore::remove(const Repository* repository)
{
    const auto found = find(repository);
    if (found == entries.end())
        return false;
    // The current pointer and the stored element are dropped while the entry still exists; erase
    // destroys it, and the argument dangles from then on.
    if (found->get() == currentEntry)
        currentEntry = nullptr;
    stored->elements.erase(found->get());
    entries.erase(found);
    Save();
    return true;
}

void RepositoryManagerCore::SetOrder(const std::vector<Repository*>& order)
{
    static const std::string signature = "void RepositoryManagerCore::SetOrder(const std::vector<Repository*>&)";
    if (order.size() != entries.size())
        throw std::runtime_error(signature + " mismatch size! input=" + std::to_string(order.size()) +
                                 " holded:" + std::to_string(entries.size()));

    // Equal size, known entries and no repeats together prove a permutation. All of it is checked
    // before the first move, so a throw leaves the list untouched.
    std::set<const Repository*> seen;
    for (const Repository* repository : order) {
        if (find(repository) == entries.end())
            throw std::runtime_error(signature + " unknown repository! [" + hexAddress(repository) + "]");
        // Each entry once: a duplicate would leave another entry out and be
        // destroyed twice.
        if (!seen.insert(repository).second)
            throw std::runtime_error(signature + " duplicate repository! [" + hexAddress(repository) + "]");
    }

    std::vector<std::unique_ptr<Repository>> reordered;
    reordered.reserve(entries.size());
    for (Repository* repository : order) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [repository](const auto& entry) { return entry.get() == repository; });
        // The slot moved from holds null, which no later search matches, as the checks above let
        // neither null nor a repeat through.
        reordered.push_back(std::move(*found));
    }
    // currentEntry and the stored elements need no update, since the Repository objects keep their
    // addresses.
    entries = std::move(reordered);
}

void RepositoryManagerCore::clear()
{
    stored->elements.clear();
    stored->otherKeys = nlohmann::json();
    entries.clear();
    currentEntry = nullptr;
}

std::string RepositoryManagerCore::kindName(const Repository::Kind& kind) const
{
    switch (kind) {
    case Repository::Kind::Git:
        return gitName;
    case Repository::Kind::GitHub:
        return githubName;
    case Repository::Kind::GitLab:
        return gitlabName;
    default:
        return mockName;
    }
}

Repository::Kind RepositoryManagerCore::kindOf(const std::string& word) const
{
    if (word == githubName)
        return Repository::Kind::GitHub;
    if (word == gitlabName)
        return Repository::Kind::GitLab;
    if (word == mockName)
        return Repository::Kind::Mock;
    // Every other word is served as git; matching is exact, so "GitHub" with capitals lands here
    // too.
    return Repository::Kind::Git;
}

std::string RepositoryManagerCore::toString() const
{
    std::ostringstream text;
    for (std::size_t index = 0; index < entries.size(); ++index)
        text << "[" << index << "] " << entries[index]->toString() << "\n";
    return text.str();
}
