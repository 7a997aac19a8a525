#pragma once

#include <string>

#include "AOS/TagBuilderRoot.hpp"

// openURL with the library's options.
class OpenURLBuilder : public AOS::TagBuilderRoot {
public:
    OpenURLBuilder& tagBringToFront(bool value);
    OpenURLBuilder& tagLaunch(bool value);
    OpenURLBuilder& tagNewWindow(bool value);
    OpenURLBuilder& tagShow(bool value);

    // true when the library reports success.
    bool open(const std::string& url) const;
};
