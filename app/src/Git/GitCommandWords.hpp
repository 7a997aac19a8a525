#pragma once

#include <string>
#include <vector>

namespace Git {

// git's command in a command line and the words that follow it, as the
// shell parts the line (its first command, "run" looked through), git's own
// options before the command skipped: {"remote", "add", "-f", ...}. Empty
// when the line does not start git or does not parse.
std::vector<std::string> gitCommandWords(const std::string& commandLine);

}  // namespace Git
