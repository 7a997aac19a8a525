#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "AOS/Content.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Git/Command.hpp"
#include "support/ComponentFixture.hpp"

// The diff renderers' tests: the settings hold diff colours whose pens are
// easy to tell apart in the goldens.
class RendererFixture : public ComponentFixture {
protected:
    RendererFixture()
    {
        SettingsManagerCore& settings = SettingsManagerCore::instance();
        settings.colors = {0x00aa00, 0xaa0000};
        settings.backgroundColors = {0x00ff00, 0xff0000};
    }

    static Content diff(const std::string& text) { return Content(text, false); }

    static constexpr const char* E = "\033";
    // The pens of the settings above, and the fixed number pens.
    const std::string added = "\033P[00aa00]";
    const std::string removed = "\033P[aa0000]";
    const std::string addedBackground = "\033p[00ff00]";
    const std::string removedBackground = "\033p[ff0000]";
    const std::string oldPen = "\033P[cd3c50]";
    const std::string newPen = "\033P[9cd674]";
    // A word fragment on its background.
    std::string removedFragment(const std::string& text) const { return "\033B" + removedBackground + text + "\033F"; }
    std::string addedFragment(const std::string& text) const { return "\033B" + addedBackground + text + "\033F"; }
};

// git's arguments for the diff in the word form, as the program asks for it.
inline std::vector<std::string> wordDiffArguments()
{
    std::vector<std::string> arguments{"diff"};
    std::istringstream option(Git::Command::wordDiffOption);
    for (std::string word; option >> word;) {
        arguments.push_back(word);
    }
    return arguments;
}

// One file, two hunks: a change of one line, then an added line.
inline const std::string TwoHunks =
    "diff --git a/f.txt b/f.txt\n"
    "index 1111111..2222222 100644\n"
    "--- a/f.txt\n"
    "+++ b/f.txt\n"
    "@@ -1,3 +1,3 @@ top\n"
    " one\n"
    "-two\n"
    "+TWO\n"
    " three\n"
    "@@ -10,2 +10,3 @@\n"
    " ten\n"
    "+ten and a half\n"
    " eleven\n";

// A second file behind it, whose hunk header has ranges without commas.
inline const std::string SecondFile =
    "diff --git a/g.txt b/g.txt\n"
    "index 3333333..4444444 100644\n"
    "--- a/g.txt\n"
    "+++ b/g.txt\n"
    "@@ -5 +5 @@\n"
    "-old\n"
    "+new\n";
