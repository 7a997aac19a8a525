/*
 * Makes one uniquely named directory under the system's temporary directory; the other methods
 * join a name to the path the constructor stored. The destructor clears the whole tree, its
 * filesystem calls reporting through an error code instead of throwing.
 */
#include "TemporaryDirectory.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "quillmere-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern has to be a writable buffer and holds the
    // real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("TemporaryDirectory: mkdtemp failed");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    // Tests may leave read-only drawers behind: make them writable first.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string platformPathOf(const std::string& hostPath) {
    // Needs an absolute path, as the first character is dropped: "/tmp/a/b" gives "tmp:a/b", and
    // "/tmp" alone gives "tmp:".
    const std::string rest = hostPath.substr(1);
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return rest + ":";
    return rest.substr(0, slash) + ":" + rest.substr(slash + 1);
}

std::string TemporaryDirectory::platformPath() const { return platformPathOf(path_); }

std::string TemporaryDirectory::file(const std::string& name) const { return path_ + "/" + name; }

void TemporaryDirectory::write(const std::string& name, const std::string& text) const {
    fs::path p = file(name);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that did not open.
    if (!out) throw std::runtime_error("TemporaryDirectory: cannot write " + p.string());
}

std::string TemporaryDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened reads as an empty string.
    s << in.rdbuf();
    return s.str();
}

void TemporaryDirectory::makeDirectory(const std::string& name) const { fs::create_directories(file(name)); }
