/*
 * Checks the settings file first and the repository list second. For each one whose keeper holds a
 * read failure, it builds a message, has the file kept aside and sends the finished message to
 * standard error, the output log and a requester.
 */
#include "App/UnreadableFilesReport.hpp"

#include <iostream>
#include <string>

#include "AOS/SafeFormat.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Core/DataFile.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"

namespace {

const std::string UnreadableText = "{} could not be read: {}\nThe program goes on with {}.";
const std::string KeptText = "The file was kept as {}.";
const std::string NotKeptText = "It is not written over: {}.";
const std::string DefaultSettings = "the default settings";
const std::string EmptyList = "an empty repository list";

void report(const Components::AbstractRoot& component, DataFile::Keeper& file, const std::string& path,
            const std::string& replacement)
{
    // The failure text doubles as the flag: empty means there is nothing to report.
    if (file.unreadable().empty()) {
        return;
    }
    std::string text = safeFormat(UnreadableText, path, file.unreadable(), replacement);
    // This must come before the message goes out, since its outcome decides the last line: the
    // kept name on success, the save error on failure. Success with an empty kept name adds no
    // line.
    if (file.keepAside(path)) {
        if (!file.keptAs().empty()) {
            text += "\n" + safeFormat(KeptText, file.keptAs());
        }
    } else {
        text += "\n" + safeFormat(NotKeptText, file.saveError());
    }
    std::cerr << text << std::endl;
    EventBus::instance().publish(EventId::LogError, StringEventArgument(text, true));
    messageRequest(component, text);
}

}  // namespace

void reportUnreadableFiles(const Components::AbstractRoot& component)
{
    SettingsManagerCore& settings = SettingsManagerCore::instance();
    report(component, settings.storedFile(), settings.path, DefaultSettings);
    RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    report(component, repositories.storedFile(), repositories.path(), EmptyList);
}
