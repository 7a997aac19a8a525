#include "AOS/Dos/CommandWords.hpp"

#include <dos/commandwords.h>
#include <dos/dos.h>
#include <proto/dos.h>

namespace AOS::Dos {

std::vector<std::vector<std::string>> commandWords(const std::string& line)
{
    std::vector<std::vector<std::string>> commands;
    // The words never take more room than the line with a NUL after each.
    std::string buffer(line.size() * 2 + 1, '\0');
    for (LONG command = 0;; ++command) {
        const LONG count = CommandLineWords(line.c_str(), command, buffer.data(), static_cast<LONG>(buffer.size()));
        if (count < 0) {
            if (IoErr() != ERROR_OBJECT_NOT_FOUND) {
                commands.clear();
            }
            return commands;
        }
        std::vector<std::string> words;
        std::size_t at = 0;
        for (LONG i = 0; i < count; ++i) {
            const std::size_t end = buffer.find('\0', at);
            words.push_back(buffer.substr(at, end - at));
            at = end + 1;
        }
        commands.push_back(std::move(words));
        // Only a line feed ends a command: without one the line holds no
        // other, and asking would parse it all again.
        if (line.find('\n') == std::string::npos) {
            return commands;
        }
    }
}

}  // namespace AOS::Dos
