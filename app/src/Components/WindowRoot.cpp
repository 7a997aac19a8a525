/*
 * Gives the secondary windows their opening and closing, the list of MUI objects they hand over
 * and a shared label style.
 */
#include "Components/WindowRoot.hpp"

#include <libraries/mui.h>

#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
constexpr LONG WindowRootStringFrame = 4;
}

void WindowRoot::Open()
{
    MUI::Window window = root();
    window.Open();
}

void WindowRoot::Close()
{
    MUI::Window window = root();
    window.Close();
}

std::vector<Object*> WindowRoot::windowObjects() const
{
    // The window's own object comes first; with two additional windows the result has three
    // entries.
    std::vector<Object*> objects{object()};
    objects.insert(objects.end(), additionalWindows.begin(), additionalWindows.end());
    return objects;
}

MUI::Text WindowRoot::StringLabel(const std::string& label)
{
    return MUI::TextBuilder()
        .tagContents(label)
        .tagFrame(WindowRootStringFrame)
        .tagFramePhantomHoriz(true)
        .tagWeight(0)
        .object();
}

}  // namespace Components
