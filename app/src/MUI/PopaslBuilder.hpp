/*
 * Collects the creation tags of a pop-up that opens an ASL requester. One list holds two kinds of
 * tags: Popstring attributes that supply the child objects, and ASL tags meant for the requester
 * itself.
 */
#pragma once

#include <string>

#include <libraries/asl.h>

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Popasl.hpp"

namespace MUI {

class PopaslBuilder : public AreaBuilderTemplate<PopaslBuilder, Popasl> {
public:
    PopaslBuilder() : AreaBuilderTemplate(Popasl::className) {}

    // The string gadget (child 0) and the pop-up button (child 1).
    PopaslBuilder& tagString(Object* string) { return addObject(MUIA_Popstring_String, string); }
    // Only the wrapped object's pointer is taken, so the wrapper need not outlive the call.
    PopaslBuilder& tagString(const Root& string) { return addObject(MUIA_Popstring_String, string.object()); }
    PopaslBuilder& tagButton(Object* button) { return addObject(MUIA_Popstring_Button, button); }
    PopaslBuilder& tagButton(const Root& button) { return addObject(MUIA_Popstring_Button, button.object()); }
    // Caller text: kept by pointer, it must outlive the object.
    PopaslBuilder& tagTitleText(const std::string& title) { return addCallerText(ASLFR_TitleText, title); }
    // String literals come here and are fine, as they live for the whole program.
    PopaslBuilder& tagTitleText(const char* title) { return addCallerText(ASLFR_TitleText, title); }
    // Without this, a temporary would bind to the const reference overload and leave the tag with
    // a dangling address.
    PopaslBuilder& tagTitleText(std::string&&) = delete;
    PopaslBuilder& tagDrawersOnly(bool value) { return addBool(ASLFR_DrawersOnly, value); }
};

}  // namespace MUI
