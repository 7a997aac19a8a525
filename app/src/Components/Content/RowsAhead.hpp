#pragma once

#include "AOS/Content.hpp"
#include "Git/DiffSink.hpp"
#include "MUI/List.hpp"

namespace DiffTextRenderer {

// The unified list's rows of a diff, made while git's output arrives. They
// stand for the diff's only when made of the very texts shown (madeOf);
// otherwise they are let go of with the object.
class RowsAhead : public Git::DiffSink {
public:
    // Hands the rows to the list where they are those renderUnified would
    // make of the content (and its line form) with wordDiff and hideHeader;
    // false, the list untouched, otherwise. Once only.
    virtual bool handOver(const Content& content, const Content* lineForm, bool wordDiff, bool hideHeader,
                          MUI::List& list) = 0;
};

}  // namespace DiffTextRenderer
