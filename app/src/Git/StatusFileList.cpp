/*
 * Packs the changed files of a status into one shared text and walks it record by record. Both
 * constructors leave every record closed by a NUL, and the iterator depends on that: it holds only
 * a pointer and finds the next record with strlen. The text is finished before it is shared and is
 * const from then on, so the views handed out do not change.
 */
#include "Git/StatusFileList.hpp"

#include <cstring>
#include <string_view>
#include <utility>

namespace Git {

namespace {

constexpr std::size_t Letters = 2;

char letterOf(std::string_view statusText, std::size_t index)
{
    return index < statusText.size() ? statusText[index] : '\0';
}

}  // namespace

StatusFile StatusFileList::Iterator::operator*() const
{
    // Leading letters only: a NUL marks a missing one, and with fewer than two StatusFile leaves
    // both statuses at None.
    const std::size_t letters = at[0] == '\0' ? 0 : at[1] == '\0' ? 1 : Letters;
    return StatusFile(std::string_view(at + Letters), std::string_view(at, letters));
}

StatusFileList::Iterator& StatusFileList::Iterator::operator++()
{
    // For the name "a.txt" this steps 2 + 5 + 1 = 8 bytes; from the last record it lands exactly
    // on end().
    at += Letters + std::strlen(at + Letters) + 1;
    return *this;
}

StatusFileList::Iterator StatusFileList::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

StatusFileList::StatusFileList(const std::vector<StatusFile>& files)
{
    std::size_t size = 0;
    for (const StatusFile& file : files) {
        size += Letters + file.file.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (const StatusFile& file : files) {
        text += letterOf(file.statusText, 0);
        text += letterOf(file.statusText, 1);
        // A NUL kept inside a name would end its record early, and the remainder would be read as
        // another file.
        text += file.file.substr(0, file.file.find('\0'));
        text += '\0';
    }
    count = files.size();
    // Without files records stays null, so begin() and end() are both null iterators and compare
    // equal.
    if (count > 0) {
        records = std::make_shared<const std::string>(std::move(text));
    }
}

StatusFileList::StatusFileList(std::string text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.size() - at < Letters) {
            text.resize(at);
            break;
        }
        ++count;
        const std::size_t end = text.find('\0', at + Letters);
        if (end == std::string::npos) {
            text += '\0';
            break;
        }
        at = end + 1;
    }
    if (count > 0) {
        records = std::make_shared<const std::string>(std::move(text));
    }
}

StatusFileList::Iterator StatusFileList::begin() const
{
    return Iterator(records ? records->data() : nullptr);
}

StatusFileList::Iterator StatusFileList::end() const
{
    return Iterator(records ? records->data() + records->size() : nullptr);
}

StatusFile StatusFileList::operator[](std::size_t index) const
{
    // The index must be below size(): nothing stops the walk at the end of the text.
    Iterator file = begin();
    std::advance(file, static_cast<std::ptrdiff_t>(index));
    return *file;
}

}  // namespace Git
