// Information panels, validation results, confirmation questions, requester
// bodies, output-log lines and the addresses the Help menu opens.

#include "Core/Text.hpp"

#include "AOS/Dos/FileAddress.hpp"

#include <iterator>
#include <string>

namespace Text {

// The project page and the tutorials are the README laid beside the
// program; the host needs the file's own path to open it in a browser.
std::string readmeAddress()
{
    // Asks for the address afresh at each call, whereas the two table entries below keep the
    // result of their first build. A caller that needs the address as PROGDIR: stands now has to
    // call this function rather than read Messages[61] or [62]. It stays outside the unnamed
    // namespace because Core/Text.hpp declares it for other files.
    return AOS::Dos::fileAddress("PROGDIR:README.md");
}

namespace {

// Unlike a table of literals alone, this one runs other code while it is built: the first access
// to any message, even Messages[0], also works out the README address twice. The first access
// should therefore come when PROGDIR: can already be resolved.
StringTable::Entries messagesEntries()
{
    // Nothing called from this initialiser may read Text::Messages, since entering the
    // initialisation of a static again while it runs is undefined behaviour. If it throws, the
    // array counts as not built and the next access tries again. A pen set by "\033P[F01010]"
    // lasts until the next pen escape, so the warnings put "\0332" right after the coloured words;
    // without it the rest of the sentence would keep the colour. The "-" entries 9, 10 and 36
    // occupy numbers like the others, and removing one would shift all messages behind it.
    static const std::string entries[] = {
        "\033cNo file selected.",  // 0
        "\033cNo file(s) selected.",  // 1
        "\033cLoading ...",  // 2
        "\033cNo repository selected.",  // 3
        "\033l\0338No local changes",  // 4
        "There are no uncommitted changes in this repository.\nHere are some suggestions for what to do next.",  // 5
        "\033cThe file is empty.",  // 6
        "\033cThe file is binary.",  // 7
        "\033cNo content changes found.",  // 8
        "-",  // 9
        "-",  // 10
        "\0338This path is not valid.",  // 11
        "No git subcommand selected.",  // 12
        "\0338No help for selected git subcommand!",  // 13
        "Valid path.",  // 14
        "Valid url.",  // 15
        "Current repository \033b{}\033n on path: {}",  // 16
        "\033lAre you sure you want to discard all changes in this file?\n\n\0338{}",  // 17
        "\033lAre you sure you want to \033P[F01010]DELETE\0332 this file?\n\n\0338{}\n\n\0332This file will be \033P[F01010]FOREVER LOST\0332 if you proceed.\n ",  // 18
        "There are \0338{}\0332 untracked files which will be \033P[F01010]DELETED FROM DISK\0332 if discarded.\nThis is \033P[F01010]IRREVERSIBLE\0332, your current working set will be \033P[F01010]FOREVER LOST\0332.",  // 19
        "There is \0338one \0332 untracked file (\0338{}\0332) which will be \033P[F01010]DELETED FROM DISK\0332 if discarded.\nThis is \033P[F01010]IRREVERSIBLE\0332, your current working set will be \033P[F01010]FOREVER LOST\0332.",  // 20
        "\033lAre you sure you want to discard ALL changes in \0338{}\0332 file(s)?\nThis is \033P[F01010]IRREVERSIBLE\0332!\nYour current working set will be \033P[F01010]FOREVER LOST\0332 if you proceed.",  // 21
        "\033lAre you sure you want to DELETE \0338{}\0332 files?\nThis is \033P[F01010]IRREVERSIBLE\0332!\nThese files will be \033P[F01010]FOREVER LOST\0332 if you proceed.",  // 22
        "\033cNo stash.",  // 23
        "No stash selected.",  // 24
        "Empty stash.",  // 25
        "\033lAre you sure to pop this stash?\n\n\0338{}",  // 26
        "\033lAre you sure to apply this stash?\n\n\0338{}",  // 27
        "\033lAre you sure to drop this stash?\n\n\0338{}",  // 28
        "\033lAre you sure to drop ALL stashes?",  // 29
        "\033lAre you sure to delete branch?\n\n\0338{}\n\n\033n\0332This action cannot be undone.",  // 30
        "The branch \0338{}\0332 is not fully merged.\n\nAre you sure you want to delete it (force delete)?",  // 31
        "Welcome to the Repository List section!\nHere, you can explore the repositories added to Quillmere. Please note that the repositories listed here cannot be permanently deleted; this section serves as an overview and reference.\nBelow are the key functionalities available:\n\0338Add Local Repository, Create New Repository, Clone Repository, Remove Repository, Switch Repository\n\033n\nWhile repositories cannot be permanently deleted from this list, feel free to organize and manage your projects effectively.",  // 32
        "\033lAre you sure to undo last commit?",  // 33
        "\033cNo history.",  // 34
        "\033cNo commit selected.",  // 35
        "-",  // 36
        "Valid repository name.",  // 37
        "\0338Invalid repository name.",  // 38
        "Please select a directory...",  // 39
        "This directory appears to be Git repository. Would you like to \0338add this repository\0332 instead?",  // 40
        "Valid path to repository.",  // 41
        "\0338This directory does not appear to be a Git repository.",  // 42
        "Please select a directory with repository...",  // 43
        "Please select a root path for repository...",  // 44
        "\033cSuch repository with given path:\n\n\0338{}\n\n\0332already exists on the list!",  // 45
        "Now new repositories found.",  // 46
        "Found {} new repositories.",  // 47
        "\0338This url seems to be invalid.",  // 48
        "\0338This directory contains files or is invalid. Git can only clone to empty directory.",  // 49
        "Please select root path to scan for repositories...",  // 50
        "Please select a new cli/shell command...",  // 51
        "Please select a editor app/command...",  // 52
        "Please select a viewer app/command...",  // 53
        "Open the repository in external editor",  // 54
        "View the files of your repository in Ambient",  // 55
        "Open the repository page on {} in browser",  // 56
        "\0338View your stashed changes",  // 57
        "You have {} change(s) in progress that you have not yet committed.",  // 58
        "\033lAre you sure to remove the repository?\n\0338{}\n\n\0332The repository will be removed from Quillmere:\n\033b{}",  // 59
        "Repository \033b{}\033n has been removed from Quillmere",  // 60
        readmeAddress(),  // 61
        readmeAddress(),  // 62
        "Can't open url. Missing: openurl.library",  // 63
        "Not a GitHub/GitLab/Bitbucket repository!",  // 64
        "'{}' is the {} repository!",  // 65
        ".gitignore updated",  // 66
        "File exists. Are you sure to overwrite it?",  // 67
        "\033cThe diff is too large to show.",  // 68
    };
    // Counts the two readmeAddress() calls like literals: 61 texts before them, the two calls and
    // 6 texts after them make 69. Only the count is checked, so entries that changed places go
    // unnoticed.
    static_assert(std::size(entries) == 69);
    // The view covers the finished array, so the texts still hold their "{}". Entry 16 takes the
    // repository before its path, and entry 65 needs two values as well.
    return entries;
}

}  // namespace

// Constant initialisation covers just the function address; the README address is not worked out
// at start-up unless something reads a message then.
constinit const StringTable Messages{&messagesEntries};

}  // namespace Text
