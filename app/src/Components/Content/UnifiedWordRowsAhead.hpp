#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AOS/Content.hpp"
#include "AOS/ContentLines.hpp"
#include "AOS/Dos/OutputSink.hpp"
#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/DiffWordTracker.hpp"
#include "Components/Content/RowsAhead.hpp"
#include "Components/Content/UnifiedRows.hpp"
#include "Components/Content/UnifiedWordRows.hpp"
#include "Components/Content/WordHunkStream.hpp"
#include "MUI/List.hpp"

namespace DiffTextRenderer {

// The unified list's rows of a diff in word form, made while git's output
// arrives: its line form first (lineFormFeed, whole, kept to check the
// words against), then the words, each row as soon as the lines up to it decide
// it. Where a hunk's rows come out otherwise than renderUnified would make
// them of the whole output (the line form stands for the hunk, or counts
// over the whole hunk change its line ends), the rows made ahead are given
// up and the diff is rendered after git's end as before.
class UnifiedWordRowsAhead : public RowsAhead {
public:
    // hideHeader as the view that shows the rows has it.
    explicit UnifiedWordRowsAhead(bool hideHeader);

    void arrived(const std::string& text) override;
    AOS::Dos::OutputSink* lineFormFeed() override { return &lineFeed; }
    bool handOver(const Content& content, const Content* lineForm, bool wordDiff, bool hideHeader,
                  MUI::List& list) override;

private:
    // Keeps a copy of the line form as it comes: the words are checked
    // against it while its own text may be moved.
    class LineFormFeed : public AOS::Dos::OutputSink {
    public:
        explicit LineFormFeed(UnifiedWordRowsAhead& owner) : owner(owner) {}
        void arrived(const std::string& text) override;

    private:
        UnifiedWordRowsAhead& owner;
    };

    // One side's lines of the line form's hunk, in order, from the line at
    // the offset at.
    struct LineFormSide {
        std::size_t at = 0;
        std::size_t taken = 0;  // lines given
        std::size_t lines = 0;  // of the side in the hunk
        DiffLineTracker tracker;
        bool ended = true;
    };

    void startWords();
    // The line form's line at the offset at; at moves to the next one.
    std::string_view lineFormLine(std::size_t& at) const;
    void wordLine(std::size_t offset, std::size_t length);
    void endHunk();
    void handRows();
    bool nextLine(LineFormSide& side, bool oldSide, std::string_view& text) const;
    bool sideTextIs(bool oldSide, const WordHunkStream::Made& row, std::string_view text) const;
    void madeRows();
    bool finishWords();

    bool hideHeader;
    DiffPens pens;
    UnifiedRows rows;
    UnifiedWordRows wordRows;
    LineFormFeed lineFeed{*this};
    bool givenUp = false;
    // The line form as it came and its hunks: where each header lies and
    // how many lines each side has.
    struct LineFormHunk {
        std::size_t at;
        std::size_t oldLines;
        std::size_t newLines;
    };
    std::string lineFormText;
    std::vector<LineFormHunk> lineHunks;
    std::size_t lineHunk = 0;
    bool wordsStarted = false;
    // The words' text: where it lay and how long it was at the last call,
    // and how far its lines are taken (up to a line feed).
    std::uintptr_t at = 0;
    std::size_t size = 0;
    std::size_t done = 0;
    const char* text = nullptr;
    bool finished = false;
    // The hunk the words are in, the rows made of it and not yet handed
    // on, and its line form's sides where it is checked.
    bool inHunk = false;
    WordHunkStream hunk;
    std::vector<WordHunkStream::Made> made;
    bool checked = false;
    LineFormSide oldLines;
    LineFormSide newLines;
    DiffWordTracker::Row shown;
};

}  // namespace DiffTextRenderer
