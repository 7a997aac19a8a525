#include "AOS/FileUtils.hpp"

#include <cstdio>
#include <fstream>
#include <memory>

#include "AOS/Dos/FileReplacement.hpp"
#include "AOS/Dos/HostPath.hpp"
#include "AOS/GitIgnoreFile.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace FileUtils {

namespace {

const std::string gitDirectoryName = ".git";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string limitNote(ULONG byteLimit)
{
    return "[... file limited to " + std::to_string(byteLimit) + " bytes]";
}

void replaceEmptyByCurrentDir(std::string& path)
{
    if (path.empty())
        path = AOS::Dos::Library::GetCurrentDirName();
}

bool isDirectoryPath(const std::string& path)
{
    const AOS::Dos::LockScope lock(path, false);
    return lock.lock != 0 && lock.examined && lock.isDirectory;
}

// Opens a platform path for reading. A drawer is no file: the host's streams
// would open it and read nothing, where the platform's Open refuses it.
bool openInput(std::ifstream& file, const std::string& path)
{
    if (isDirectoryPath(path))
        return false;
    file.open(AOS::Dos::hostPath(path), std::ios::in | std::ios::binary);
    return file.is_open();
}

// Appends the lines, each as given and followed by a line feed, to the
// repository's .gitignore (after a line feed where its text lacks one). A
// missing file fails with no reason; a line holding a line break (it would
// become two patterns) fails the whole append.
bool appendGitIgnoreLines(const std::string& repositoryPath, const std::vector<std::string>& lines,
                          std::string& reason)
{
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            reason = "a .gitignore pattern cannot hold a line break";
            return false;
        }
    }
    GitIgnoreFile::Reading file = GitIgnoreFile::read(repositoryPath);
    if (file.state == GitIgnoreFile::State::Missing) {
        // Ignoring never creates the file: the repository's settings or a
        // template do.
        reason = "the repository has no .gitignore";
        return false;
    }
    if (file.state != GitIgnoreFile::State::Read) {
        reason = file.reason;
        return false;
    }
    std::string& text = file.text;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    for (const std::string& line : lines)
        text += line + "\n";
    return GitIgnoreFile::write(repositoryPath, text, reason);
}

}  // namespace

std::string addPathSeparator(const std::string& directory)
{
    if (directory.empty() || directory.back() == '/' || directory.back() == ':')
        return directory;
    return directory + "/";
}

bool isDirectory(std::string& path)
{
    replaceEmptyByCurrentDir(path);
    return isDirectoryPath(path);
}

bool isMissingOrEmptyDirectory(std::string& path)
{
    replaceEmptyByCurrentDir(path);
    const AOS::Dos::LockScope lock(path, false);
    if (lock.lock == 0 || !lock.examined)
        return true;
    return lock.isDirectory && lock.isEmpty;
}

bool isGitRepository(const std::string& path)
{
    return isDirectoryPath(path) && isDirectoryPath(addPathSeparator(path) + gitDirectoryName);
}

bool isGitRepository(const std::string& name, const std::string& parentDirectory)
{
    return isGitRepository(addPathSeparator(parentDirectory) + name);
}

bool writeNewFile(const std::string& path, const std::string& text)
{
    // "x": made afresh, so an entry already there (a file, or a link to
    // one) is never truncated or written through.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(AOS::Dos::hostPath(path).c_str(), "wbx"));
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // The close writes out the buffer: a full disk shows here.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed;
}

bool storeFile(const std::string& path, const std::string& text, std::string& reason)
{
    LONG error = 0;
    std::string systemReason;
    if (AOS::Dos::replaceFileText(path, text, AOS::Dos::AtLink::Refuse, error, systemReason))
        return true;
    reason = path + ": " + systemReason;
    return false;
}

bool readFile(std::string& text, const std::string& path, ULONG byteLimit, const std::string& linePrefix)
{
    std::ifstream file;
    if (!openInput(file, path))
        return false;

    std::string result;
    std::string line;
    unsigned long long count = 0;
    while (std::getline(file, line)) {
        result += linePrefix;
        result += line;
        result += '\n';
        count += line.size();
        if (byteLimit != 0 && count > byteLimit) {
            result += "\n" + limitNote(byteLimit);
            break;
        }
    }
    text = std::move(result);
    return true;
}

std::string readTextFile(const std::string& path, ULONG byteLimit, const std::string& linePrefix)
{
    std::string text;
    if (!readFile(text, path, byteLimit, linePrefix))
        return "Error opening file: " + path;
    return text;
}

std::vector<std::string> readLines(const std::string& path, ULONG byteLimit, const std::string& linePrefix)
{
    std::vector<std::string> lines;
    std::ifstream file;
    if (!openInput(file, path))
        return lines;

    std::string line;
    unsigned long long count = 0;
    while (std::getline(file, line)) {
        count += line.size();
        if (byteLimit != 0 && count > byteLimit) {
            lines.push_back(limitNote(byteLimit));
            break;
        }
        lines.push_back(linePrefix + line);
    }
    return lines;
}

bool appendExtensionToGitIgnore(const std::string& repositoryPath, const std::string& extension, std::string& reason)
{
    // Never trimmed: a blank at the end is part of the name, escaped.
    return appendGitIgnoreLines(repositoryPath, {"*." + escapeGitIgnoreText(extension)}, reason);
}

std::string limitedText(std::string bytes, bool cut, ULONG byteLimit)
{
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += '\n';
    if (cut)
        bytes += "\n" + limitNote(byteLimit);
    return bytes;
}

std::string escapeGitIgnoreText(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool special = c == '*' || c == '?' || c == '[' || c == '\\' || (i == 0 && (c == '#' || c == '!')) ||
                             (i >= end && c == ' ');
        if (special)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string gitIgnorePathPattern(const std::string& path)
{
    // After the anchor a leading "#" or "!" is plain text already.
    return "/" + escapeGitIgnoreText(path);
}

bool appendPathsToGitIgnore(const std::string& repositoryPath, const std::vector<std::string>& paths)
{
    std::string reason;
    return appendPathsToGitIgnore(repositoryPath, paths, reason);
}

bool appendPathsToGitIgnore(const std::string& repositoryPath, const std::vector<std::string>& paths,
                            std::string& reason)
{
    std::vector<std::string> patterns;
    for (const std::string& item : paths) {
        if (item.find_first_not_of(" \t") != std::string::npos)
            patterns.push_back(gitIgnorePathPattern(item));
    }
    return appendGitIgnoreLines(repositoryPath, patterns, reason);
}

}  // namespace FileUtils
