// MUI_MakeObjectA: labels, buttons, check marks, spaces and bars.

#include <cctype>
#include <string>

#include <proto/muimaster.h>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

using namespace sim::detail;

namespace {

// The label without its key underscore, and the key it marks (lower case).
std::pair<std::string, char> splitKey(const char *label)
{
    // Only the first underscore with a character after it marks the key: "_Ok" gives "Ok" and 'o',
    // while "_a_b" gives "a_b" and 'a'. A trailing underscore stays in the text. A null label
    // gives an empty text and key 0.
    std::string plain;
    char key = 0;
    for (const char *p = label ? label : ""; *p; ++p) {
        if (*p == '_' && p[1] && !key) {
            // tolower is undefined for negative values, so a Latin-1 character must pass through
            // unsigned char first.
            key = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
            continue;
        }
        plain += *p;
    }
    return {plain, key};
}

// Records the label and its key on the object, where the inspector's searches by label find it. An
// object without notify data is left alone.
void markLabel(Object *obj, const std::string &plain, char key)
{
    NotifyData *nd = notifyData(obj);
    if (!nd) {
        return;
    }
    nd->texts[SIMA_Label] = plain;
    // The stored word points into the string that nd keeps, not into the caller's local one. It
    // must be taken after the assignment, which may move the characters.
    nd->store[SIMA_Label] = reinterpret_cast<IPTR>(nd->texts[SIMA_Label].c_str());
    storeQuietly(obj, MUIA_ControlChar, static_cast<IPTR>(static_cast<unsigned char>(key)));
}

}  // namespace

Object *MUI_MakeObjectA(LONG type, IPTR *params)
{
    sim::detail::checkLibraryOpen("MUI_MakeObjectA");
    // Missing params read as zeros. An array that is given must hold as many words as the type
    // reads: two for a label, one for the others.
    auto param = [&](int i) { return params ? params[i] : IPTR(0); };
    switch (type) {
    case MUIO_Label: {
        auto [plain, key] = splitKey(reinterpret_cast<const char *>(param(0)));
        // As wide as its text, taking no share of the free room; the frame
        // flags give it the room of a button's or a field's frame, undrawn,
        // so that its text lines up with the object beside it.
        const IPTR flags = param(1);
        // The double frame is tested first, so it wins when both flags are set.
        const LONG frame = (flags & MUIO_Label_DoubleFrame)   ? MUIV_Frame_String
                           : (flags & MUIO_Label_SingleFrame) ? MUIV_Frame_Button
                                                              : MUIV_Frame_None;
        // TAG_IGNORE makes the toolkit skip a pair, so one call serves labels with and without a
        // frame.
        Object *obj = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, plain.c_str(), MUIA_Weight, 0,
                                    frame != MUIV_Frame_None ? MUIA_Frame : TAG_IGNORE, frame,
                                    frame != MUIV_Frame_None ? MUIA_FramePhantomHoriz : TAG_IGNORE, TRUE);
        if (obj) {
            markLabel(obj, plain, key);
            if (NotifyData *nd = notifyData(obj)) {
                nd->store[SIMA_LabelFlags] = flags;
            }
        }
        return obj;
    }
    case MUIO_Button: {
        auto [plain, key] = splitKey(reinterpret_cast<const char *>(param(0)));
        Object *obj = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, plain.c_str(), MUIA_InputMode,
                                    MUIV_InputMode_RelVerify, MUIA_Frame, MUIV_Frame_Button, MUIA_Background,
                                    MUII_ButtonBack, MUIA_Font, MUIV_Font_Button);
        if (obj) {
            markLabel(obj, plain, key);
        }
        return obj;
    }
    case MUIO_Checkmark: {
        Object *obj = MUI_NewObject(MUIC_Image, MUIA_InputMode, MUIV_InputMode_Toggle);
        // The label is optional here; without one, neither a label nor a control character is
        // stored.
        if (obj && param(0)) {
            auto [plain, key] = splitKey(reinterpret_cast<const char *>(param(0)));
            markLabel(obj, plain, key);
        }
        return obj;
    }
    case MUIO_PopButton:
        return MUI_NewObject(MUIC_Image, MUIA_InputMode, MUIV_InputMode_RelVerify, MUIA_Image_Spec, param(0));
    case MUIO_HSpace:
    case MUIO_VSpace:
        // Fixes one direction only: an HSpace of 8 is 8 wide and its height stays free.
        return MUI_NewObject(MUIC_Rectangle, type == MUIO_HSpace ? MUIA_FixWidth : MUIA_FixHeight, param(0));
    case MUIO_HBar:
    case MUIO_VBar:
        // A bar is fixed across its line: the parameter is an HBar's height or a VBar's width,
        // leaving its length free.
        return MUI_NewObject(MUIC_Rectangle, type == MUIO_HBar ? MUIA_Rectangle_HBar : MUIA_Rectangle_VBar, TRUE,
                             type == MUIO_HBar ? MUIA_FixHeight : MUIA_FixWidth, param(0));
    default:
        return nullptr;
    }
}
