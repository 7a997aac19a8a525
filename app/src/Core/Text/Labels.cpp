// Titles, menu items, button texts, field labels, settings texts and requester
// gadget rows ("|" between gadgets, "_" before the key).

#include "Core/Text.hpp"

#include <iterator>
#include <string>

namespace Text {

namespace {

// Hands out the label table as a view over one static array. StringTable calls this for every
// lookup, size query and iteration, so work added here is repeated each time; once the array
// exists, a call only checks that it was built and returns its address and length. An entry's
// position is its number: Text::Labels[253] is "_Ok" because 253 strings stand before it.
// Inserting or deleting an entry in the middle moves all later numbers, and the places that use
// them have to move too, while a text added after 267 disturbs no existing number.
StringTable::Entries labelsEntries()
{
    // Static, because the views and references handed out must outlive the call. Reading any one
    // label builds all 268. Neighbouring literals without a comma join into one string: entry 227
    // is made of eight literals and entry 228 of six. The escape byte is written with three octal
    // digits, the most an octal escape takes, so "\0338" is that byte followed by the character 8;
    // a hexadecimal "\x1b8" would swallow the 8. Equal texts such as 37 and 131, both "Fetch", are
    // separate entries with their own numbers, and merging them would renumber everything behind.
    static const std::string entries[] = {
        "Changes",  // 0
        "Stash",  // 1
        "History",  // 2
        "\033u\0338Staged Changes",  // 3
        "\033u\0338Changes",  // 4
        "Add Local Repository...",  // 5
        "Create New Repository...",  // 6
        "Clone Repository...",  // 7
        "Scan for Local Repositories...",  // 8
        "Add local repository...",  // 9
        "_Add Repository",  // 10
        "Create new repository...",  // 11
        "_Create Repository",  // 12
        "Initialize this repository with the README file",  // 13
        ".gitignore template",  // 14
        "License",  // 15
        "Do initial commit",  // 16
        "Select license template...",  // 17
        "License template for new repository",  // 18
        "Clone repository...",  // 19
        "_Clone Repository",  // 20
        "Scan For Local Repositories...",  // 21
        "Scan path for any repository in sub directories.",  // 22
        "_Add Repositories",  // 23
        "All files to stash",  // 24
        "Include untracked",  // 25
        "File(s) to stash",  // 26
        "Custom stash name",  // 27
        "_Stash",  // 28
        "\033rLocal path",  // 29
        "\033rName",  // 30
        "--",  // 31
        "\033rRepository URL",  // 32
        "\033rRepository final path",  // 33
        "\033cSwitch repository",  // 34
        "Remove repository",  // 35
        "\033cCommit to",  // 36
        "Fetch",  // 37
        "Pull",  // 38
        "Push",  // 39
        "Stage",  // 40
        "Unstage",  // 41
        "Stash...",  // 42
        "Stash All Files...",  // 43
        "Pop latest",  // 44
        "Drop All Stashes...",  // 45
        "Copy Stash Message",  // 46
        "Delete Branch",  // 47
        "Undo Last Commit",  // 48
        "Can't find repository (directory)",  // 49
        "Current Branch",  // 50
        "Current (and Remote) Branch",  // 51
        "Current Repository",  // 52
        "\033n\033u\0338[current branch]",  // 53
        "\033u[remote branch]",  // 54
        "Add",  // 55
        "Remove",  // 56
        "Name",  // 57
        "Edit",  // 58
        "...",  // 59
        "Learn more",  // 60
        "Template",  // 61
        "Select",  // 62
        "Undo",  // 63
        "Pop...",  // 64
        "Apply...",  // 65
        "Drop...",  // 66
        "Create Patch...",  // 67
        "Scan",  // 68
        "Shell",  // 69
        "Output",  // 70
        "Main",  // 71
        "Git",  // 72
        "GitHub",  // 73
        "Pull Request",  // 74
        "Merge Request",  // 75
        "Edit (external editor)",  // 76
        "View (external viewer)",  // 77
        "Copy File Name",  // 78
        "Copy Full File Path",  // 79
        "Copy Relative File Path",  // 80
        "Ignore File (add to .gitignore)...",  // 81
        "Ignore Files (add to .gitignore)",  // 82
        "Ignore All \033b.{}\033n Files (add to .gitignore)",  // 83
        "Discard Changes...",  // 84
        "Stage All Changes",  // 85
        "Unstage All Changes",  // 86
        "Discard All Changes",  // 87
        "Checkout This Commit",  // 88
        "Copy SHA Hash",  // 89
        "Copy Message",  // 90
        "Copy Author",  // 91
        "Committed {}",  // 92
        "Commit Message",  // 93
        "Color",  // 94
        "Background Color",  // 95
        "Line Preview",  // 96
        "Word Preview",  // 97
        "Added",  // 98
        "Deleted",  // 99
        "Raw",  // 100
        "Context Raw",  // 101
        "Unified Simple",  // 102
        "Unified",  // 103
        "Split",  // 104
        "Line-based Diff Mode",  // 105
        "Word-based Diff Mode",  // 106
        "Patch",  // 107
        "Difference Vs Current",  // 108
        "Local (system locale's preferred format)",  // 109
        "Human (e.g.: \033b'5 days ago'\033n, \033b'Wed Jun 26 21:45'\033n )",  // 110
        "Relative (e.g.: \033b'5 days ago'\033n, \033b'3 months ago'\033n)",  // 111
        "Iso (strict ISO 8601 format, e.g.: \033b'2024-06-29 07:36:28 +0200'\033n)",  // 112
        "Short (only the date, but not the time, in YYYY-MM-DD format, e.g.: \033b2024-06-29\033n)",  // 113
        "Quillmere",  // 114
        "View",  // 115
        "Repository",  // 116
        "Changes",  // 117
        "Branch",  // 118
        "Stash",  // 119
        "Settings",  // 120
        "Help",  // 121
        "What is New...",  // 122
        "About...",  // 123
        "About MUI...",  // 124
        "Quit",  // 125
        "Left SideBar",  // 126
        "Bottom Panel",  // 127
        "Status Bar",  // 128
        "Pull",  // 129
        "Push",  // 130
        "Fetch",  // 131
        "Switch Branch to...",  // 132
        "Undo Last Commit",  // 133
        "Open in Shell",  // 134
        "Show in Ambient",  // 135
        "Open in Editor",  // 136
        "View on {}",  // 137
        "Create Issue on {}",  // 138
        "Repository Settings...",  // 139
        "Stage All Changes",  // 140
        "Unstage All Changes",  // 141
        "Discard All Changes",  // 142
        "Merge Branch...",  // 143
        "Rebase Branch...",  // 144
        "Create Branch...",  // 145
        "Create Branch From...",  // 146
        "Rename Branch...",  // 147
        "Delete Branch...",  // 148
        "Publish Branch",  // 149
        "Compare on {}",  // 150
        "View Branch on {}",  // 151
        "Create {} on {}",  // 152
        "Stash All Files...",  // 153
        "Apply Latest Stash",  // 154
        "Pop Latest Stash",  // 155
        "Drop All Stashes...",  // 156
        "Quillmere...",  // 157
        "Git Config Global...",  // 158
        "Quillmere",  // 159
        "Git Help",  // 160
        "Project Page",  // 161
        "Tutorials on YouTube",  // 162
        "Report Issue",  // 163
        "Switch Branch to...",  // 164
        "Switch the current working branch to a specified branch,\nallowing you to change the context and work on different parts of the project.",  // 165
        "_Switch Branch",  // 166
        "Your new branch will be based on your currently checked out branch.",  // 167
        "_Create Branch",  // 168
        "Create Branch From...",  // 169
        "Select existing branch to create new branch from.",  // 170
        "_Create Branch",  // 171
        "Please provide a new name for current branch.",  // 172
        "_Rename Branch",  // 173
        "Delete Branch...",  // 174
        "Select branch to delete.",  // 175
        "_Delete Branch",  // 176
        "Git Config Global...",  // 177
        "git config - user",  // 178
        "\033rName",  // 179
        "\033rEmail",  // 180
        "git config - init",  // 181
        "\033lDefault branch name for new repositories",  // 182
        "\0338These settings will edit your global Git config.",  // 183
        "Repository Settings...",  // 184
        "Git Config Local",  // 185
        "\0338These settings will edit your local/repository Git config.",  // 186
        "git config - remote.origin",  // 187
        "Remote Url",  // 188
        "Ignored files",  // 189
        "Editing \0338.gitignore\0332. This file specifies intentionally untracked files that Git should ignore.\nFiles already tracked by Git are not affected.",  // 190
        "Reload/Append from template",  // 191
        "Select .gitignore template...",  // 192
        "_Edit git config file",  // 193
        "Quillmere Settings...",  // 194
        "Diff",  // 195
        "File Preview",  // 196
        "Stash",  // 197
        "History",  // 198
        "External Tools",  // 199
        "Bottom Panel",  // 200
        "Status Bar",  // 201
        "Diff accuracy mode",  // 202
        "\0338Line-based Diff Mode \0332: This mode highlights differences at the line level, making it easy to identify changes in the overall structure of the code or text.\n\0338Word-based Diff Mode \0332 : In this mode, the diff is performed at a more granular level,focusing on word - level changes. This provides a detailed view of modifications within lines, offering insights into specific word alterations.",  // 203
        "Lines of context",  // 204
        "%ld lines",  // 205
        "Diff colors",  // 206
        "File preview limit",  // 207
        "Max number of kilobytes to read/show in view/preview for \0338untracked\0332 files",  // 208
        "Stash mode",  // 209
        "Fetch logs batch size",  // 210
        "Batch size",  // 211
        "Commits history date format",  // 212
        "Maximum number of logs to retrieve per \0338git\0332 call for each request in the History list view, including subsequent loads.",  // 213
        "Command",  // 214
        "Cli command",  // 215
        "Shell/cli command is used to open new shell window in root path of repository.",  // 216
        "External editor",  // 217
        "Editor application/command is used to edit files or to run in root path of repository.",  // 218
        "External viewer",  // 219
        "Viewer application/command is used to view files.",  // 220
        "Repository name",  // 221
        "Repository path",  // 222
        "Repository remote url",  // 223
        "Repository branch name",  // 224
        "HEAD hash",  // 225
        "About...",  // 226
        // 227
        "\033c\033bQuillmere\033n\n"
        "Version 0.16.30 (24.07.2024)\n"
        "\n\n"
        "Made by the Quillmere developers\n"
        "Written by the Quillmere developers\n"
        "Contact: see README.md beside the program\n"
        "\n"
        "Dedicated to everyone who keeps their work in git",
        // 228
        "\033cGitHub, GitLab and Bitbucket are trademarks of their owners.\n"
        "The hosting-service images of this program are plain\n"
        "labelled badges drawn for it; they are not the logos\n"
        "of those services and imply no endorsement.\n"
        "The icons were drawn by the Quillmere developers\n"
        "and are distributed with the program under its licence.",
        "What is New...",  // 229
        "Current version: 0.16.30 (24.07.2024) ... Previous public version: {}",  // 230
        "\0338New Features:",  // 231
        "\0338Updates:",  // 232
        "\0338Bug Fixes:",  // 233
        "Ignore File (add to .gitignore)...",  // 234
        "File(s) to add to .gitignore",  // 235
        "_Ignore Files",  // 236
        "Save/export output log to file...",  // 237
        "File name",  // 238
        "Date and Time",  // 239
        "Severity",  // 240
        "Open in Editor",  // 241
        "Show in Ambient",  // 242
        "View on {}",  // 243
        "View Stash",  // 244
        "_Yes|_No",  // 245
        "_Remove|_Cancel",  // 246
        "_Apply|_Cancel",  // 247
        "_Pop|_Cancel",  // 248
        "_Drop|_Cancel",  // 249
        "_Delete|_Cancel",  // 250
        "_Overwrite|_Cancel",  // 251
        "_Back",  // 252
        "_Ok",  // 253
        "_Cancel",  // 254
        "_Discard Changes|_Cancel",  // 255
        "_Save",  // 256
        "_Use",  // 257
        "_Check Again|_Remove|_Cancel",  // 258
        "_None",  // 259
        "_Reload",  // 260
        "_Append",  // 261
        "Discard All {} Files|Discard {} Tracked File(s)|_Cancel",  // 262
        "_Discard All {} Files|_Cancel",  // 263
        "_Delete Files|_Cancel",  // 264
        "local",  // 265
        "local branch",  // 266
        "local repository",  // 267
    };
    // The array is declared without a size, so the compiler counts the initialisers. A comma
    // missing between two entries would join them and give 267; a stray comma inside entry 227
    // would give 269. Either would shift the labels behind it, and the build stops here instead.
    // Swapping two entries, or adding one and dropping another, still gives 268 and passes, so the
    // numbers written behind the entries have to be checked by eye. When the table grows, this
    // figure and the count in Core/Text.hpp change together; with 269 entries the last valid index
    // is 268.
    static_assert(std::size(entries) == 268);
    // The array converts to a span of its address and its length, 268; no string is copied, so a
    // reference from operator[] points into the array itself. The texts leave here unfilled, and
    // the number and order of their place-holders bind the callers: entry 152, "Create {} on {}",
    // becomes "Create Pull Request on GitHub" when given entries 74 and 73 in that order, and
    // entry 262 takes two values where 263 takes one. Entry 205 differs: "%ld" is a printf-style
    // conversion for a long, not a place-holder for safeFormat.
    return entries;
}

}  // namespace

// Stores only the address of labelsEntries. constinit makes the compiler reject a definition that
// would need code at start-up, so the object is ready before static initialisers in other files
// run. It does not imply const, hence both words; the extern declaration in Core/Text.hpp is what
// gives this const object external linkage. At exit the object itself has nothing to destroy, but
// the strings do get destroyed. A static object that read a label in its constructor is destroyed
// before them and may still use labels in its destructor; one that first read a label later cannot
// count on that.
constinit const StringTable Labels{&labelsEntries};

}  // namespace Text
