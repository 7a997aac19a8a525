#pragma once

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>

#include "MUI/Root.hpp"

// MUI's standard objects through MUI_MakeObjectA, a filler and the centring
// groups. Each returns the new object (null when MUI makes none), which
// belongs to the caller until it becomes a child. Texts are passed as the
// caller's characters. Check marks, buttons and pop-up buttons are made in
// their window's cycle chain.
namespace MUI::MakeObject {

Object* Checkmark();
Object* Checkmark(const char* label);
Object* Checkmark(const std::string& label);
Object* SimpleButton(const char* label);
Object* SimpleButton(const std::string& label);
Object* PopButton(ULONG image);
Object* HSpace(LONG space);
Object* VSpace(LONG space);
Object* HBar(LONG space);
Object* VBar(LONG space);

// Labels; the flags combine single frame 0x100, double frame 0x200, left
// aligned 0x400, centred 0x800 and free vertical 0x1000.
Object* Label(const char* text);
Object* Label(const std::string& text);
Object* Label1(const char* text);
Object* Label1(const std::string& text);
Object* Label2(const char* text);
Object* Label2(const std::string& text);
Object* LLabel(const char* text);
Object* LLabel(const std::string& text);
Object* LLabel1(const char* text);
Object* LLabel1(const std::string& text);
Object* LLabel2(const char* text);
Object* LLabel2(const std::string& text);
Object* CLabel(const char* text);
Object* CLabel(const std::string& text);
Object* CLabel1(const char* text);
Object* CLabel1(const std::string& text);
Object* CLabel2(const char* text);
Object* CLabel2(const std::string& text);
Object* FreeLabel(const std::string& text);
Object* FreeLabel1(const std::string& text);
Object* FreeLabel2(const std::string& text);
Object* FreeLLabel(const std::string& text);
Object* FreeLLabel1(const std::string& text);
Object* FreeLLabel2(const std::string& text);
Object* FreeCLabel(const std::string& text);
Object* FreeCLabel1(const std::string& text);
Object* FreeCLabel2(const std::string& text);

// A "Rectangle.mui" without attributes: takes any free space.
Object* HVSpace();
// A group of spacing 0 holding a zero space, the object and a zero space,
// horizontal or vertical; throws std::invalid_argument when MUI refuses.
Object* HCenter(Object* object);
Object* HCenter(const Root& object);
Object* VCenter(Object* object);
Object* VCenter(const Root& object);

}  // namespace MUI::MakeObject
