#ifndef STANDIN_DOS_SHELL_FOUNDPROGRAMS_H
#define STANDIN_DOS_SHELL_FOUNDPROGRAMS_H

// Where names were found on PATH, so that a command's start does not look
// through every directory of PATH again (a stat a directory). An entry
// holds only while PATH is the one it was found with and the file found is
// still an executable file; a name not found is not kept (a program
// installed later is found at its next start).

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace standin::shell {

class FoundPrograms {
public:
    // Looks a name up along a PATH: the full path, "" when there is none.
    using Lookup = std::function<std::string(const std::string& name, const std::string& path)>;
    // Whether a file found before is still an executable file.
    using Check = std::function<bool(const std::string& file)>;

    FoundPrograms(Lookup lookup, Check check);

    // The name's full path along that PATH ("" when there is none).
    std::string find(const std::string& name, const std::string& path);

private:
    const Lookup lookup_;
    const Check check_;
    std::mutex mutex_;
    std::string path_;  // the PATH the entries were found along
    std::unordered_map<std::string, std::string> found_;
};

}  // namespace standin::shell

#endif
