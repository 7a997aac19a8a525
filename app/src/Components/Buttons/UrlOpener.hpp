#pragma once

#include <functional>
#include <string>

namespace Components {

// How a link text opens its address in the user's browser. The application
// core installs an opener that makes sure it exists (and with it the
// openurl.library scope it holds) before opening; until then, and in unit
// tests, the default opens through the openurl.library scope when one is
// open and does nothing otherwise.
using UrlOpener = std::function<void(const std::string& url)>;

// Replaces the opener; an empty function restores the default.
void setUrlOpener(UrlOpener opener);
// Opens the address with the current opener.
void openUrlWithOpener(const std::string& url);

}  // namespace Components
