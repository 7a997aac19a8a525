#pragma once

#include <string>
#include <vector>

#include <exec/types.h>

// File helpers over the C++ streams (each platform path opened on the host
// path the platform gives for it) and the platform's locks. None throws.
namespace FileUtils {

// The directory followed by "/", unless it is empty or already ends with
// "/" or ":".
std::string addPathSeparator(const std::string& directory);

// An empty path is first replaced, in the caller's variable, by the current
// directory's name.
bool isDirectory(std::string& path);
// True when the path cannot be locked or examined, or is a directory
// without entries. An empty path is replaced as for isDirectory.
bool isMissingOrEmptyDirectory(std::string& path);

// A directory holding a ".git" directory (a ".git" file does not count).
bool isGitRepository(const std::string& path);
bool isGitRepository(const std::string& name, const std::string& parentDirectory);

// Makes a new file holding the text, unchanged; false (errno set) when an
// entry of that name exists already, a link too, or the file could not be
// written and closed without error. For the program's own temporary files,
// under a name of their own in T:.
bool writeNewFile(const std::string& path, const std::string& text);
// Stores the text as a plain file of the user's: written whole beside it
// and swapped in, never through a symbolic link at the path (refused, as is
// any other kind of object there). False with the path and why in reason;
// the old file is then as it was.
bool storeFile(const std::string& path, const std::string& text, std::string& reason);

// Every line (a last one without a line feed too) as linePrefix, the line
// and a line feed. With a byteLimit above 0, reading stops after the line
// that takes the count of line bytes above the limit, followed by
// "\n[... file limited to N bytes]". False (text untouched) when the file
// cannot be opened.
bool readFile(std::string& text, const std::string& path, ULONG byteLimit, const std::string& linePrefix);
// readFile's text, or "Error opening file: " and the path.
std::string readTextFile(const std::string& path, ULONG byteLimit, const std::string& linePrefix);
// The lines, each with linePrefix; the line crossing a byteLimit above 0 is
// replaced by the note "[... file limited to N bytes]". Empty when the file
// cannot be opened.
std::vector<std::string> readLines(const std::string& path, ULONG byteLimit, const std::string& linePrefix);

// Bytes read up to a limit as readFile gives a file's text: a line feed
// after a last line without one and, when the file held more (cut), the
// limit note.
std::string limitedText(std::string bytes, bool cut, ULONG byteLimit);

// The text with every character that a .gitignore line reads as special
// escaped with "\\": "*", "?", "[" and "\\" anywhere, "#" and "!" at the
// start, blanks at the end.
std::string escapeGitIgnoreText(const std::string& text);
// The .gitignore line that matches exactly this path of the working tree
// (relative, "/" between names, a drawer ending in "/") and nothing else:
// anchored with a leading "/", the rest escaped.
std::string gitIgnorePathPattern(const std::string& path);

// The .gitignore appends below work on the repository's own .gitignore
// (GitIgnoreFile): a missing file is not created and fails with the reason
// "the repository has no .gitignore"; a file that is not a plain one, is too large or cannot be read or
// written fails with the path and why in reason. repositoryPath ends with a
// separator.

// Appends "*." and the escaped extension, untrimmed. An extension holding a
// line break fails (nothing written).
bool appendExtensionToGitIgnore(const std::string& repositoryPath, const std::string& extension, std::string& reason);
// Appends one exact pattern (gitIgnorePathPattern) for each path. Blank
// paths add nothing; a path holding a line break cannot be written as a
// pattern and fails the whole append (nothing written).
bool appendPathsToGitIgnore(const std::string& repositoryPath, const std::vector<std::string>& paths);
bool appendPathsToGitIgnore(const std::string& repositoryPath, const std::vector<std::string>& paths,
                            std::string& reason);

}  // namespace FileUtils
