#pragma once

#include <string>
#include <vector>

#include <exec/types.h>
#include <nlohmann/json_fwd.hpp>

#include "Core/DataFile.hpp"

// Colours of added and deleted diff lines, each 0xRRGGBB.
struct DiffColors {
    ULONG added;
    ULONG deleted;
};

void to_json(nlohmann::json& value, const DiffColors& colors);
// Takes "added" and "deleted" when they are strings holding hexadecimal
// numbers ("0x" allowed); keeps the rest. A string that holds no number
// keeps its colour and warns on the standard error stream.
void from_json(const nlohmann::json& value, DiffColors& colors);

// Six lower-case hexadecimal digits, zero-filled, no prefix.
std::string colorToHex(const ULONG& color);

// Assigns a string value found among the allowed words; a string outside
// them keeps the target and warns on the standard error stream naming the
// key path; any other value is ignored silently.
void readAllowedValue(const nlohmann::json& value, const std::string& keyPath, const std::vector<std::string>& allowed,
                      std::string& target);

namespace DiffAccuracyMode {
extern const std::string Line;
extern const std::string Word;
}  // namespace DiffAccuracyMode

namespace StashMode {
extern const std::string Patch;
extern const std::string DiffVsCurrent;
}  // namespace StashMode

namespace LogDateFormat {
extern const std::string Local;
extern const std::string Human;
extern const std::string Relative;
extern const std::string Iso;
extern const std::string Short;
// The five words in the order the settings window offers them.
extern const std::vector<const char*> All;
}  // namespace LogDateFormat

// The application settings, kept in "PROGDIR:settings/quillmere.json". The
// views read the fields directly; the settings window changes them and
// saves. The destructor does not save.
class SettingsManagerCore {
public:
    static SettingsManagerCore& instance();

    // Loads the settings file; a missing file is created with the defaults.
    // A file that is there but cannot be read leaves the defaults and is
    // kept (storedFile()).
    SettingsManagerCore();
    // The same on another settings file (tests, tools).
    explicit SettingsManagerCore(const std::string& path);
    SettingsManagerCore(const SettingsManagerCore&) = delete;
    SettingsManagerCore& operator=(const SettingsManagerCore&) = delete;

    void setDefaults();
    void Load();
    // Never throws; a failure is reported on the standard error stream, and
    // its reason kept in storedFile().saveError().
    bool Save();
    // What is known of the settings file beyond its values.
    const DataFile::Keeper& storedFile() const { return file; }
    DataFile::Keeper& storedFile() { return file; }

    std::string path;
    std::string accuracyMode;
    ULONG linesOfContext;
    DiffColors colors;
    DiffColors backgroundColors;
    ULONG filePreviewLimit;  // kilobytes
    std::string stashMode;
    ULONG logBatchSize;
    std::string logDateFormat;
    std::string cli;
    std::string editor;
    std::string viewer;
    struct StatusBar {
        bool repositoryName;
        bool repositoryPath;
        bool repositoryRemote;
        bool localBranchAndRemote;
        bool headHash;
    } statusBar;

private:
    std::string serialize() const;
    // The keys of a loaded settings object.
    void read(const nlohmann::json& document);

    DataFile::Keeper file;
};
