/*
 * Turns the exception being handled into one line of text, writes it to the error stream and
 * passes it to the output log.
 */
#include "Core/FailureReport.hpp"

#include <exception>
#include <iostream>
#include <stdexcept>

#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"

std::string currentFailureText()
{
    try {
        // Rethrows the current exception to sort it by type; with none active this would end the
        // program. std::runtime_error is tested before its base std::exception, which would
        // otherwise take it.
        throw;
    } catch (const std::runtime_error& e) {
        return std::string("Runtime exception: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("Exception: ") + e.what();
    } catch (...) {
        return "Unknown exception (...)";
    }
}

void reportFailure(const std::string& where)
{
    reportFailure(where, EventBus::instance());
}

void reportFailure(const std::string& where, EventBus& bus)
{
    const std::string text = currentFailureText();
    std::cerr << where << "\n" << text << std::endl;
    if (bus.deliveringOutputLog()) {
        return;
    }
    try {
        bus.publish(EventId::LogError, StringEventArgument(text, true));
    } catch (...) {
        // The report itself must not fail its caller; the stream has it.
    }
}
