#pragma once

#include <string>

#include "Core/EventArguments/EventArgument.hpp"

class StringEventArgument : public EventArgument {
public:
    StringEventArgument(const std::string& text, bool skipIfEmpty)
        : text(text), skipIfEmpty(skipIfEmpty)
    {
    }
    ~StringEventArgument() override = default;

    int type() const override { return 1; }

    std::string text;
    // The bus drops the publication when the text is empty (output-log lines).
    bool skipIfEmpty;
};
