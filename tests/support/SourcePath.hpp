#pragma once

#include <filesystem>

// The absolute path of a test's source file. __FILE__ may be relative to
// the build directory, where the compiler ran (ccache with a base_dir
// rewrites absolute paths so that worktrees share its cache).
inline std::filesystem::path sourceFile(const char* file)
{
    std::filesystem::path path(file);
    if (path.is_relative())
        path = std::filesystem::path(QUILLMERE_TEST_BINARY_DIR).parent_path() / path;
    return path.lexically_normal();
}
