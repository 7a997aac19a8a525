// A test program started by hand (build/tests/PROGRAM) runs its tests
// against the program's drawer of this build, as ctest and
// scripts/test-whole.sh start it: without QUILLMERE_PROGRAM_DIR, PROGDIR:
// would be the test program's own drawer, which holds no terminfo, data or
// console handler drawer. A drawer named in the environment still wins.

#include <cstdlib>

namespace {

const bool programDirectoryDefaulted = [] {
    ::setenv("QUILLMERE_PROGRAM_DIR", QUILLMERE_PROGRAM_DIR, 0);
    return true;
}();

}  // namespace
