/*
 * Turns a scanned drawer into a list of template names and reads the templates from it. The index
 * overloads look the name up in names and pass it to the overloads by name, and those resolve it
 * through readPath, so a path recorded by scan wins over the one getPath composes. A derived class
 * therefore has to scan before an index means anything.
 */
#include "Core/TemplatesManagerInterface.hpp"

#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"

std::string TemplatesManagerInterface::getContent(ULONG index) const
{
    return getContent(names.at(index));
}

std::string TemplatesManagerInterface::getContent(const std::string& name) const
{
    // The empty last argument goes to the file helper unchanged; failure shows up as text here,
    // unlike in readContent.
    return FileUtils::readTextFile(readPath(name), 0, "");
}

std::vector<std::string> TemplatesManagerInterface::getLines(ULONG index) const
{
    return getLines(names.at(index));
}

std::vector<std::string> TemplatesManagerInterface::getLines(const std::string& name) const
{
    return FileUtils::readLines(readPath(name), 0, "");
}

std::string TemplatesManagerInterface::readPath(const std::string& name) const
{
    // The lookup is exact, so a name in other capitals than the listed one falls through to
    // getPath.
    const auto listed = listedPaths.find(name);
    return listed != listedPaths.end() ? listed->second : getPath(name);
}

std::optional<std::string> TemplatesManagerInterface::readContent(const std::string& name) const
{
    std::string text;
    // The result of readFile, not the text, decides: a template that is empty but readable comes
    // back as an empty string, not as nullopt.
    if (!FileUtils::readFile(text, readPath(name), 0, ""))
        return std::nullopt;
    return text;
}

void TemplatesManagerInterface::scan(const std::string& drawer, const std::string& pattern,
                                     std::size_t suffixLength)
{
    for (const std::string& file : AOS::Dos::Library::ScanDirectory(drawer, pattern, true)) {
        // The pattern guarantees the suffix; a name no longer than it would
        // leave no template name.
        if (file.size() > suffixLength) {
            // With a suffix length of 4, "MIT.txt" has 7 characters and is listed as "MIT".
            names.push_back(file.substr(0, file.size() - suffixLength));
            // names.back() is the name just pushed, so this has to follow push_back. emplace keeps
            // an existing key: if two files shorten to one name, names lists it twice and both
            // entries read the first file.
            listedPaths.emplace(names.back(), FileUtils::addPathSeparator(drawer) + file);
        }
    }
}
