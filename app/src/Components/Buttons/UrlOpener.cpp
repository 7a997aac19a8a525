#include "Components/Buttons/UrlOpener.hpp"

#include <utility>

#include "AOS/OpenURLBaseScope.hpp"

namespace Components {

namespace {

void openThroughLibrary(const std::string& url)
{
    if (OpenURLBaseScope::isOpen()) {
        // Whether the browser started is not examined: the user sees it.
        openURL(url);
    }
}

UrlOpener& currentOpener()
{
    static UrlOpener opener = openThroughLibrary;
    return opener;
}

}  // namespace

void setUrlOpener(UrlOpener opener)
{
    currentOpener() = opener ? std::move(opener) : UrlOpener(openThroughLibrary);
}

void openUrlWithOpener(const std::string& url)
{
    currentOpener()(url);
}

}  // namespace Components
