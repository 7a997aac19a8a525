/*
 * Holds at most one descriptor number; copying is deleted because a copy would close the same
 * number again.
 */
#ifndef STANDIN_DOS_BRIDGE_DESCRIPTOR_H
#define STANDIN_DOS_BRIDGE_DESCRIPTOR_H

#include <unistd.h>

namespace standin::bridge {

// A host descriptor closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // With no argument this stores -1, so a repeated reset() closes nothing.
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace standin::bridge

#endif
