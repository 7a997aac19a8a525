#pragma once

#include <map>
#include <string>

#include "GitFixture.hpp"

// A merge of branch "other" into main that stops with each of git's seven
// pairs for an unmerged path, beside one path merged cleanly and staged.
// Returns `git status --porcelain` afterwards:
//   AA aa.txt, M  both.txt, DU du.txt, AU ours.txt, DD ren.txt,
//   UA theirs.txt, UD ud.txt, UU uu.txt
// The files of extra are committed with the base and left alone by both
// sides.
inline std::string mergeWithEveryConflict(GitFixture& git, const std::map<std::string, std::string>& extra = {})
{
    std::map<std::string, std::string> base{{"uu.txt", "one\ntwo\nthree\n"},
                                            {"ud.txt", "x\n"},
                                            {"du.txt", "x\n"},
                                            {"ren.txt", "r\nr\nr\n"},
                                            {"both.txt", "1\n2\n3\n4\n5\n"}};
    base.insert(extra.begin(), extra.end());
    git.commitFiles(base, "base");
    git.git({"checkout", "-q", "-b", "other"});
    git.write("uu.txt", "one\nTWO-other\nthree\n");
    git.remove("ud.txt");
    git.write("du.txt", "y\n");
    git.write("aa.txt", "other\n");
    git.git({"mv", "ren.txt", "theirs.txt"});
    git.write("both.txt", "1\n2\n3\n4\n5-other\n");
    git.commitAll("other");
    git.git({"checkout", "-q", "main"});
    git.write("uu.txt", "one\nTWO-main\nthree\n");
    git.write("ud.txt", "z\n");
    git.remove("du.txt");
    git.write("aa.txt", "main\n");
    git.git({"mv", "ren.txt", "ours.txt"});
    git.write("both.txt", "1-main\n2\n3\n4\n5\n");
    git.commitAll("main");
    git.gitRun({"merge", "other"});
    return git.git({"status", "--porcelain"});
}
