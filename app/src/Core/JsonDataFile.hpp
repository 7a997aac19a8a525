#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/DataFile.hpp"

// Loading the program's JSON data files (settings, repository list): one
// object each, which a file that is missing, unreadable or of another shape
// must never cost the user.
namespace DataFile {

// What a data file's owner does at each step of loadObject.
struct ObjectLoad {
    // Gives the contents of an empty or unreadable file.
    std::function<void()> reset;
    // Takes the keys of the file's object; throws on what it cannot take.
    std::function<void(const nlohmann::json&)> read;
    // Writes a missing file afresh.
    std::function<bool()> save;
    // The reason given for a file that holds JSON but no object.
    std::string notAnObject;
};

// Loads the object stored at the platform path. A missing file is written
// afresh (save); a file holding null gives reset's contents; one that cannot
// be read, parsed or taken gives them as well and is marked unreadable in the
// keeper, so that the next save keeps it aside first.
void loadObject(const std::string& platformPath, Keeper& keeper, const ObjectLoad& load);

}  // namespace DataFile
