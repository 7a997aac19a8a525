#pragma once

#include <string>

namespace AOS::Dos {

// Takes a command's output while the command still writes it, so that the
// work on it need not wait for the command's end. After each read the sink
// gets the whole text so far, which may lie elsewhere than at the call
// before (it grows); it must not change it.
class OutputSink {
public:
    OutputSink() = default;
    virtual ~OutputSink() = default;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    virtual void arrived(const std::string& text) = 0;
};

}  // namespace AOS::Dos
