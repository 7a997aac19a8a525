#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <exec/types.h>

// A drawer of text templates shipped beside the program, offered by name.
// The names are scanned once, when the manager is built; every read opens
// the file anew.
class TemplatesManagerInterface
{
public:
    // The template names in the order the drawer scan delivered them,
    // without drawer and suffix. An index into this list names a template.
    std::vector<std::string> names;

    // The whole text, or "Error opening file: " and the path when the file
    // cannot be read (the pickers show that text as it is). An index outside
    // names throws std::out_of_range.
    virtual std::string getContent(ULONG index) const;
    virtual std::string getContent(const std::string& name) const;
    // The lines; empty when the file cannot be read.
    virtual std::vector<std::string> getLines(ULONG index) const;
    virtual std::vector<std::string> getLines(const std::string& name) const;
    // The template file's path; by name whether or not the name is listed.
    virtual std::string getPath(ULONG index) const = 0;
    virtual std::string getPath(const std::string& name) const = 0;

    // The whole text, or nothing when the file cannot be read: for writers
    // that must not put the error text into a new file.
    std::optional<std::string> readContent(const std::string& name) const;
    // The path a template is read from: a listed template's file as the scan
    // found it (its suffix may be in capitals, and file names are exact),
    // else getPath.
    std::string readPath(const std::string& name) const;

protected:
    TemplatesManagerInterface() = default;
    // Never deleted through this interface.
    ~TemplatesManagerInterface() = default;
    TemplatesManagerInterface(const TemplatesManagerInterface&) = default;
    TemplatesManagerInterface& operator=(const TemplatesManagerInterface&) = default;

    // Appends the names of the drawer's plain files matching the pattern
    // (case ignored), each without its last suffixLength characters.
    void scan(const std::string& drawer, const std::string& pattern, std::size_t suffixLength);

private:
    std::map<std::string, std::string> listedPaths;  // by template name
};
