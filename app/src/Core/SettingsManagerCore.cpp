/*
 * Holds the program's settings as plain fields and moves them to and from one JSON file. Loading
 * first sets every default through loadObject, then read lays the file's usable values over them
 * section by section; a value of the wrong type is passed over and one of the right type but
 * outside its range or word list is reported, each leaving its field alone. serialize writes the
 * fields back as a fresh document, so keys this program does not know are not kept. A setting
 * therefore has to appear in setDefaults, read and serialize alike.
 */
#include "Core/SettingsManagerCore.hpp"

#include <charconv>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Core/JsonDataFile.hpp"
#include "Core/Singleton.hpp"

namespace DiffAccuracyMode {
// These strings are globals, so a manager must not be built while other files' globals are still
// being initialised: setDefaults would copy strings that may not exist yet.
const std::string Line = "line";
const std::string Word = "word";
}  // namespace DiffAccuracyMode

namespace StashMode {
const std::string Patch = "patch";
const std::string DiffVsCurrent = "diffVsCurrent";
}  // namespace StashMode

namespace LogDateFormat {
const std::string Local = "local";
const std::string Human = "human";
const std::string Relative = "relative";
const std::string Iso = "iso";
const std::string Short = "short";
// A format added above must be entered here too, or read reports it as undefined.
const std::vector<const char*> All = {"local", "human", "relative", "iso", "short"};
}  // namespace LogDateFormat

namespace {

const char* const defaultSettingsPath = "PROGDIR:settings/quillmere.json";

// A number too large for its 32-bit field is never cut: it is reported as an
// undefined value and the field keeps its value.
bool fitsField(unsigned long long number, const std::string& keyPath)
{
    if (number <= std::numeric_limits<ULONG>::max())
        return true;
    std::cerr << "WARNING: settings json, undefined value for " << keyPath << std::endl;
    return false;
}

// A JSON number without sign, fraction or exponent that fits the field.
void readUnsigned(const nlohmann::json& section, const char* sectionName, const char* key, ULONG& target)
{
    const auto found = section.find(key);
    // -5 and 3.0 parse as other number types and are passed over silently; 4294967296 passes this
    // test and is reported by fitsField.
    if (found == section.end() || !found->is_number_unsigned())
        return;
    const auto number = found->get<std::uint64_t>();
    if (fitsField(number, std::string(sectionName) + "." + key))
        target = static_cast<ULONG>(number);
}

void readString(const nlohmann::json& section, const char* key, std::string& target)
{
    const auto found = section.find(key);
    if (found != section.end() && found->is_string())
        target = found->get<std::string>();
}

void readBool(const nlohmann::json& section, const char* key, bool& target)
{
    const auto found = section.find(key);
    if (found != section.end() && found->is_boolean())
        target = found->get<bool>();
}

const nlohmann::json& keyOrNull(const nlohmann::json& section, const char* key)
{
    // Static, because the caller gets a reference; a missing key then looks like a null value,
    // which fails the callers' type tests.
    static const nlohmann::json null;
    const auto found = section.find(key);
    return found == section.end() ? null : *found;
}

void readColor(const nlohmann::json& value, const std::string& keyPath, const char* key, ULONG& target)
{
    const auto found = value.find(key);
    if (found == value.end() || !found->is_string())
        return;
    std::string_view text = found->get_ref<const std::string&>();
    // from_chars does not take a 0x prefix itself, so "0x008010" and "008010" both have to arrive
    // as "008010".
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    unsigned long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    // from_chars stops at the first character that is no hex digit and still succeeds, so "12zz"
    // is caught only by comparing end; a bare "0x" is empty by now.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        std::cerr << "WARNING: settings json, undefined value for " << keyPath << "." << key << std::endl;
        return;
    }
    if (fitsField(number, keyPath + "." + key))
        target = static_cast<ULONG>(number);
}

void readColors(const nlohmann::json& value, const std::string& keyPath, DiffColors& colors)
{
    if (!value.is_object())
        return;
    readColor(value, keyPath, "added", colors.added);
    readColor(value, keyPath, "deleted", colors.deleted);
}

}  // namespace

// The JSON library finds this function by the argument's type when serialize assigns a DiffColors,
// so its name and signature are fixed.
void to_json(nlohmann::json& value, const DiffColors& colors)
{
    value = nlohmann::json::object();
    value["added"] = "0x" + colorToHex(colors.added);
    value["deleted"] = "0x" + colorToHex(colors.deleted);
}

// Bad input does not throw but leaves a colour as it was, so colors must hold its fallback values
// beforehand. The path "colors" only names the value in warnings.
void from_json(const nlohmann::json& value, DiffColors& colors)
{
    readColors(value, "colors", colors);
}

std::string colorToHex(const ULONG& color)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    ULONG rest = color;
    // Digits come out lowest first and are put in front: 0x8010 gives "0", "10", "010", "8010",
    // then zeros fill it to "008010". The loop runs once even for 0, which gives "000000"; a
    // number above 0xFFFFFF keeps its seven or eight digits.
    do {
        text.insert(text.begin(), digits[rest & 0xF]);
        rest >>= 4;
    } while (rest != 0);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), '0');
    return text;
}

void readAllowedValue(const nlohmann::json& value, const std::string& keyPath, const std::vector<std::string>& allowed,
                      std::string& target)
{
    // A missing key arrives as null and is passed over here without a warning.
    if (!value.is_string())
        return;
    const auto& word = value.get_ref<const std::string&>();
    for (const auto& candidate : allowed) {
        if (candidate == word) {
            target = word;
            return;
        }
    }
    // The match is exact, so "Line" for "line" ends here and target keeps its value.
    std::cerr << "WARNING: settings json, undefined value for " << keyPath << std::endl;
}

SettingsManagerCore& SettingsManagerCore::instance()
{
    return Singleton<SettingsManagerCore>::instance();
}

SettingsManagerCore::SettingsManagerCore() : SettingsManagerCore(defaultSettingsPath) {}

SettingsManagerCore::SettingsManagerCore(const std::string& path) : path(path)
{
    try {
        Load();
    } catch (...) {
        std::cerr << "SettingsManagerCore::SettingsManagerCore()" << " Load(" << this->path << ") failed!"
                  << std::endl;
        throw;
    }
}

// Runs before each read and again after a failed one, so it must set every field read can touch,
// or a value from a half-read file would remain.
void SettingsManagerCore::setDefaults()
{
    accuracyMode = DiffAccuracyMode::Line;
    linesOfContext = 0;
    colors = {0x008010, 0xF08070};
    backgroundColors = {0x40E040, 0xBD2C00};
    filePreviewLimit = 32;
    stashMode = StashMode::Patch;
    logBatchSize = 50;
    logDateFormat = LogDateFormat::Local;
    cli = "cli";
    editor = "run DETACH sys:Applications/Vessmark/Vessmark";
    viewer = "multiview";
    statusBar = {false, true, true, true, false};
}

void SettingsManagerCore::Load()
{
    DataFile::loadObject(path, file,
                         {[this] { setDefaults(); }, [this](const nlohmann::json& document) { read(document); },
                          [this] { return Save(); }, "the settings are not a JSON object"});
}

void SettingsManagerCore::read(const nlohmann::json& document)
{
    // The reference points into document or to the static null of keyOrNull, so it outlives the
    // test. A section that is no object is skipped whole and the next is still read.
    if (const auto& diff = keyOrNull(document, "diff"); diff.is_object()) {
        readAllowedValue(keyOrNull(diff, "accuracyMode"), "diff.accuracyMode",
                         {DiffAccuracyMode::Line, DiffAccuracyMode::Word}, accuracyMode);
        readUnsigned(diff, "diff", "linesOfContext", linesOfContext);
        readColors(keyOrNull(diff, "colors"), "diff.colors", colors);
        readColors(keyOrNull(diff, "backgroundColors"), "diff.backgroundColors", backgroundColors);
    }
    if (const auto& preview = keyOrNull(document, "preview"); preview.is_object())
        readUnsigned(preview, "preview", "filePreviewLimit", filePreviewLimit);
    if (const auto& stash = keyOrNull(document, "stash"); stash.is_object())
        readAllowedValue(keyOrNull(stash, "mode"), "stash.mode", {StashMode::Patch, StashMode::DiffVsCurrent},
                         stashMode);
    if (const auto& history = keyOrNull(document, "history"); history.is_object()) {
        readUnsigned(history, "history", "logBatchSize", logBatchSize);
        // The word goes into a git command line: only the known formats.
        readAllowedValue(keyOrNull(history, "logDateFormat"), "history.logDateFormat",
                         std::vector<std::string>(LogDateFormat::All.begin(), LogDateFormat::All.end()),
                         logDateFormat);
    }
    if (const auto& external = keyOrNull(document, "external"); external.is_object()) {
        readString(external, "cli", cli);
        readString(external, "editor", editor);
        readString(external, "viewer", viewer);
    }
    if (const auto& bar = keyOrNull(document, "statusBar"); bar.is_object()) {
        readBool(bar, "repositoryName", statusBar.repositoryName);
        readBool(bar, "repositoryPath", statusBar.repositoryPath);
        readBool(bar, "repositoryRemote", statusBar.repositoryRemote);
        readBool(bar, "localBranchAndRemote", statusBar.localBranchAndRemote);
        readBool(bar, "headHash", statusBar.headHash);
    }
}

std::string SettingsManagerCore::serialize() const
{
    nlohmann::json document = nlohmann::json::object();
    // Indexing a key that is not there yet creates it, and the inner index turns it into an
    // object.
    document["diff"]["accuracyMode"] = accuracyMode;
    document["diff"]["linesOfContext"] = linesOfContext;
    // Goes through to_json and is stored as text such as "0x008010", the form readColor takes.
    document["diff"]["colors"] = colors;
    document["diff"]["backgroundColors"] = backgroundColors;
    document["preview"]["filePreviewLimit"] = filePreviewLimit;
    document["stash"]["mode"] = stashMode;
    document["history"]["logBatchSize"] = logBatchSize;
    document["history"]["logDateFormat"] = logDateFormat;
    document["external"]["cli"] = cli;
    document["external"]["editor"] = editor;
    document["external"]["viewer"] = viewer;
    document["statusBar"]["repositoryName"] = statusBar.repositoryName;
    document["statusBar"]["repositoryPath"] = statusBar.repositoryPath;
    document["statusBar"]["repositoryRemote"] = statusBar.repositoryRemote;
    document["statusBar"]["localBranchAndRemote"] = statusBar.localBranchAndRemote;
    document["statusBar"]["headHash"] = statusBar.headHash;
    return document.dump();
}

bool SettingsManagerCore::Save()
{
    // Text that is not UTF-8 cannot be written as JSON: serialize throws.
    return file.saveReported(path, [this] { return serialize(); }, "void SettingsManagerCore::Save()");
}
