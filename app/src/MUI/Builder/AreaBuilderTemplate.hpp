/*
 * Adds the attributes common to visible objects on top of BuilderRoot. T is the concrete builder,
 * which the setters return so that its own setters can follow in the chain; U is the wrapper that
 * object() returns. Nothing reaches MUI until object() is called, as the setters only gather tags.
 */
#pragma once

#include <libraries/mui.h>

#include "AOS/Identifier.hpp"
#include "MUI/Builder/BuilderRoot.hpp"

namespace MUI {

// The setters of Notify and Area attributes that every visible object's
// builder offers.
template <typename T, typename U>
class AreaBuilderTemplate : public BuilderRoot<T, U> {
public:
    T& tagUserData(ULONG value) { return this->addULONG(MUIA_UserData, value); }
    T& tagExportID(ULONG value) { return this->addULONG(MUIA_ExportID, value); }
    // The identifier by which other components find the object; the toolkit
    // keeps it under the same id as MUIA_ExportID.
    T& tagObjectID(const AOS::Identifier& id) { return this->addULONG(MUIA_ObjectID, id.id); }
    T& tagFrame(LONG frame) { return this->addLONG(MUIA_Frame, frame); }
    // The title is kept by pointer to the caller's characters, so it must outlive the object; the
    // deleted overload stops temporaries.
    T& tagFrameTitle(const std::string& title) { return this->addCallerText(MUIA_FrameTitle, title); }
    T& tagFrameTitle(const char* title) { return this->addCallerText(MUIA_FrameTitle, title); }
    T& tagFrameTitle(std::string&&) = delete;
    T& tagBackground(LONG background) { return this->addLONG(MUIA_Background, background); }
    // The collector copies the spec, so a temporary is fine here, unlike for tagFrameTitle.
    T& tagBackground(const std::string& spec) { return this->addCollectorText(MUIA_Background, spec); }
    // Weights go into the tags unchanged: the check for negative values in Area::setWeight does
    // not apply here.
    T& tagWeight(LONG weight) { return this->addLONG(MUIA_Weight, weight); }
    T& tagHorizWeight(LONG weight) { return this->addLONG(MUIA_HorizWeight, weight); }
    T& tagVertWeight(LONG weight) { return this->addLONG(MUIA_VertWeight, weight); }
    T& tagFont(LONG font) { return this->addLONG(MUIA_Font, font); }
    T& tagCycleChain(LONG value) { return this->addLONG(MUIA_CycleChain, value); }
    T& tagInputMode(LONG mode) { return this->addLONG(MUIA_InputMode, mode); }
    T& tagFixWidth(LONG width) { return this->addLONG(MUIA_FixWidth, width); }
    T& tagFixHeight(LONG height) { return this->addLONG(MUIA_FixHeight, height); }
    T& tagSelected(bool value) { return this->addBool(MUIA_Selected, value); }
    T& tagDisabled(bool value) { return this->addBool(MUIA_Disabled, value); }
    T& tagShowMe(bool value) { return this->addBool(MUIA_ShowMe, value); }
    T& tagFramePhantomHoriz(bool value) { return this->addBool(MUIA_FramePhantomHoriz, value); }
    // Copied by the collector as well, so the help text may be built on the spot.
    T& tagShortHelp(const std::string& help) { return this->addCollectorText(MUIA_ShortHelp, help); }

protected:
    using BuilderRoot<T, U>::BuilderRoot;
};

}  // namespace MUI
