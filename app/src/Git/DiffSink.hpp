#pragma once

#include "AOS/Dos/OutputSink.hpp"

namespace Git {

// Takes the text of a diff while git still writes it, and learns from the
// service whether the diff it returned is made of the very text fed last,
// unchanged (not a fallback's, not a part of it, not a failure's), and, for
// a word diff, its line form of the very text fed to lineFormFeed: only
// then may work done on the texts stand for the diff's.
class DiffSink : public AOS::Dos::OutputSink {
public:
    // Where a diff in word form is asked for, the sink that takes its line
    // form, whole, before the words (which the sink itself then takes as
    // git writes them); none where the words are of no use to it.
    virtual AOS::Dos::OutputSink* lineFormFeed() { return nullptr; }
    void markTaken() { taken = true; }
    bool wasTaken() const { return taken; }

private:
    bool taken = false;
};

}  // namespace Git
