#pragma once

#include <string>

// The platform path of a host path: "/a/b/c" is "a:b/c", since every
// top-level host directory is a volume.
std::string platformPathOf(const std::string& hostPath);

// A fresh host directory for one test, removed with everything in it when
// the object ends. path() is the host path; platformPath() its DOS name
// ("tmp:quillmere-test-XXXXXX").
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string platformPath() const;
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes a host file below the directory (parents made as needed).
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
    void makeDirectory(const std::string& name) const;

private:
    std::string path_;
};
