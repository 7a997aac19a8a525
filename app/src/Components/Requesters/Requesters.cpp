#include "Components/Requesters/Requesters.hpp"

#include <proto/muimaster.h>

#include "Components/AbstractRoot.hpp"
#include "Core/Text.hpp"
#include "MUI/Notify.hpp"

namespace {

constexpr int OkLabel = 253;  // "_Ok"

int request(const Components::AbstractRoot& component, const char* title, const std::string& gadgets,
            const std::string& text)
{
    // A component not (yet) in an application gives a null application;
    // the requester is shown all the same.
    Object* application = MUI::Notify(component.object()).getApplicationObject();
    // The body goes through a fixed format as its one argument, so nothing
    // in it is taken as a conversion.
    IPTR params[] = {reinterpret_cast<IPTR>(text.c_str()), 0};
    return static_cast<int>(MUI_RequestA(application, nullptr, 0, title, gadgets.c_str(), "%s", params));
}

}  // namespace

int messageRequest(const Components::AbstractRoot& component, const std::string& text)
{
    return request(component, nullptr, Text::Labels[OkLabel], text);
}

int choiceRequest(const Components::AbstractRoot& component, const std::string& text, const std::string& gadgets)
{
    return request(component, nullptr, gadgets, text);
}

int choiceRequest(const Components::AbstractRoot& component, const std::string& title, const std::string& text,
                  const std::string& gadgets)
{
    return request(component, title.c_str(), gadgets, text);
}
