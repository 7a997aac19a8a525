#pragma once

#include <string>

// The program's own data files (settings, repository list): telling a missing
// file from one that is there, and saving without ever leaving a truncated
// file behind.
namespace DataFile {

// True only when nothing exists under the path. A file that exists but
// cannot be read, or a path that cannot be examined, is not missing.
bool isMissing(const std::string& platformPath);

// Writes the content to a new file beside the old one and replaces the old
// file with it in one step. False when anything failed; the old file is then
// untouched.
bool replace(const std::string& platformPath, const std::string& content);

// The name of the new file that replace() writes before the swap.
std::string pendingName(const std::string& platformPath);

}  // namespace DataFile
