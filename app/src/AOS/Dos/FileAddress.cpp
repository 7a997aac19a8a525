#include "AOS/Dos/FileAddress.hpp"

#include "AOS/Dos/HostPath.hpp"

namespace AOS::Dos {

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileAddress(const std::string& platformPath)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : hostPath(platformPath)) {
        // Where char is signed, a byte above 127 is negative and its shifted value would index
        // outside digits.
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            address += c;
        } else {
            // High half first: a blank, 0x20, becomes %20.
            address += '%';
            address += digits[byte >> 4];
            address += digits[byte & 0xF];
        }
    }
    return address;
}

}  // namespace AOS::Dos
