/*
 * Collects openURL options as tag items and passes them to the library in one call; setting the
 * same option twice on one builder throws from addTag.
 */
#include "AOS/OpenURLBuilder.hpp"

#include <proto/openurl.h>

#include "AOS/TagItemArray.hpp"

OpenURLBuilder& OpenURLBuilder::tagBringToFront(bool value)
{
    addTag(URL_BringToFront, value, true);
    return *this;
}

OpenURLBuilder& OpenURLBuilder::tagLaunch(bool value)
{
    addTag(URL_Launch, value, true);
    return *this;
}

OpenURLBuilder& OpenURLBuilder::tagNewWindow(bool value)
{
    addTag(URL_NewWindow, value, true);
    return *this;
}

OpenURLBuilder& OpenURLBuilder::tagShow(bool value)
{
    addTag(URL_Show, value, true);
    return *this;
}

bool OpenURLBuilder::open(const std::string& url) const
{
    TagItemArray array = toTagItemArray(tags);
    const ULONG result = URL_OpenA(url.c_str(), array.get());
    deleteTagItemArray(array);
    // Only the low 16 bits decide: 0x10000 would count as failure, 0x10001 as success.
    return (result & 0xffff) != 0;
}
