#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Git/StatusFile.hpp"

namespace Git {

// The changed files of a status, held in one text: for each file its two
// status letters (NULs where it has fewer), its name and a NUL. A file is
// handed out as a StatusFile that views this text, so every name is held
// once and ends with a NUL; a status of many files costs little more than
// git's output. Copies of the list share the text, and the text stays where
// it is when the list moves: the views live as long as any copy does.
class StatusFileList {
public:
    // Reads the files in order, each made as it is read.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StatusFile;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = StatusFile;

        Iterator() = default;
        StatusFile operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const { return at == other.at; }

    private:
        friend class StatusFileList;
        explicit Iterator(const char* at) : at(at) {}
        const char* at = nullptr;
    };

    StatusFileList() = default;
    // The files' names and their first two letters, copied into a text of
    // the list's own (a name ends at a NUL it holds).
    explicit StatusFileList(const std::vector<StatusFile>& files);
    // Takes over a text already in the list's form. A last record cut short
    // is mended: fewer than two letters are dropped, a name without its NUL
    // gets one.
    explicit StatusFileList(std::string records);

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Iterator begin() const;
    Iterator end() const;
    // Walks from the first file: for a look at a few, not for a loop.
    StatusFile operator[](std::size_t index) const;

private:
    std::shared_ptr<const std::string> records;
    std::size_t count = 0;
};

}  // namespace Git
