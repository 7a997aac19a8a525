#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "AOS/Content.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/UnifiedLineRows.hpp"
#include "Components/Content/UnifiedRows.hpp"
#include "Components/Content/RowsAhead.hpp"
#include "MUI/List.hpp"

namespace DiffTextRenderer {

// The unified list's rows of a diff in line form, made while git's output
// arrives: each line as soon as its line feed has come, so that little is
// left to do once git ends. The rows stand for the diff's only when the
// service took the very text fed last for it (madeOf); otherwise they are
// let go of with the object.
class UnifiedRowsAhead : public RowsAhead {
public:
    // hideHeader as the view that shows the rows has it.
    explicit UnifiedRowsAhead(bool hideHeader);

    void arrived(const std::string& text) override;

    // Whether the rows are those of the content in line form with
    // hideHeader: made of its very text, as the service took it.
    bool madeOf(const Content& content, bool hideHeader) const;
    bool handOver(const Content& content, const Content* lineForm, bool wordDiff, bool hideHeader,
                  MUI::List& list) override;
    // Hands the rows to the list, the last line's first when the text does
    // not end with a line feed. Once only.
    void handTo(MUI::List& list);

private:
    bool hideHeader;
    DiffPens pens;
    UnifiedRows rows;
    UnifiedLineRows lineRows;
    // Where the text lay and how long it was at the last call, and how far
    // its lines are made (up to a line feed).
    std::uintptr_t at = 0;
    std::size_t size = 0;
    std::size_t done = 0;
    const char* lastText = nullptr;
};

}  // namespace DiffTextRenderer
