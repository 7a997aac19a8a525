/*
 * Turns the release of a plain MUI button into a virtual OnClick call. The constructor sets a
 * notification that calls one shared hook with the button's pointer, and Click takes it from the
 * message.
 */
#include "Components/Buttons/SimpleButton.hpp"

#include <libraries/mui.h>

#include "AOS/ValueObject.hpp"
#include "Core/FailureReport.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/Text.hpp"

namespace {

constexpr const char* ClickSignature = "void Click(Hook*, Object*, void**)";

IPTR clickEntry(Hook* hook, APTR object, APTR message)
{
    Click(hook, static_cast<Object*>(object), static_cast<void**>(message));
    return 0;
}

// One record serves every simple button: the button travels in the message.
Hook& clickHook()
{
    static Hook hook{{nullptr, nullptr}, HookEntry, clickEntry, nullptr};
    return hook;
}

}  // namespace

void Click(Hook* /*hook*/, Object* /*object*/, void** message)
{
    // No exception may leave through MUI, which called the hook, so each one ends here as a
    // report.
    try {
        auto* button = static_cast<Components::SimpleButton*>(message[0]);
        button->OnClick();
    } catch (...) {
        reportFailure(ClickSignature);
    }
}

namespace Components {

SimpleButton::SimpleButton(const std::string& label, const std::string& shortHelp)
    : button(MUI::MakeObject::SimpleButton(label))
{
    button.setCycleChain(1);
    if (!shortHelp.empty()) {
        button.setShortHelp(shortHelp);
    }
    // Fires when MUIA_Pressed turns FALSE. The pointer after the hook arrives as message[0], so it
    // must stay the first parameter and the button must outlive its notification.
    MUI::Notifier(button, MUIA_Pressed, AOS::ValueObject(static_cast<ULONG>(FALSE)))
        .to(button)
        .CallHook(&clickHook(), this);
}

void SimpleButton::setText(const std::string& text)
{
    MUI::Text(button.object()).setContents(text);
}

}  // namespace Components
