#pragma once

#include "AOS/Dos/OutputSink.hpp"

namespace Git {

// Takes the text of a diff in line form while git still writes it, and
// learns from the service whether the diff it returned is made of the very
// text fed last, unchanged (not a fallback's, not a part of it, not a
// failure's): only then may work done on the text stand for the diff's.
class DiffSink : public AOS::Dos::OutputSink {
public:
    void markTaken() { taken = true; }
    bool wasTaken() const { return taken; }

private:
    bool taken = false;
};

}  // namespace Git
