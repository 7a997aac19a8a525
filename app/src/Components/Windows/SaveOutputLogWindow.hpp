#pragma once

#include <exec/types.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionStringDispatcher.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Writes the main window's output log to a text file: one line per log line,
// without the display's escape sequences, each logged text's first line
// with its date and time and its severity tag as the two options say. The
// window stays open unless the file was written.
class SaveOutputLogWindow : public WindowRoot, public LeftButtonInterface, public MCC::ActionStringDispatcher {
public:
    SaveOutputLogWindow();
    SaveOutputLogWindow(const SaveOutputLogWindow&) = delete;
    SaveOutputLogWindow& operator=(const SaveOutputLogWindow&) = delete;

    const MUI::Window& root() const override { return window; }

    // "_Save".
    ULONG OnLeftButtonClick() override;
    // A click on the name field does nothing.
    ULONG OnClick() override { return 0; }
    // The name changed: Save is possible for a name that can be a file.
    ULONG OnString() override;

    // True while the file requester is open.
    bool isPopaslActive() const;

    const MUI::String& getFileNameString() const { return fileNameString; }
    const MUI::Popasl& getPopasl() const { return popasl; }
    const MUI::Area& getDateTimeCheck() const { return dateTimeCheck; }
    const MUI::Area& getSeverityCheck() const { return severityCheck; }
    const LeftButton& getSaveButton() const { return saveButton; }

private:
    // The file's text from the output log as it stands.
    std::string logText() const;
    // False when the file exists and the user chose not to overwrite it.
    bool mayWrite(const std::string& name) const;

    MCC::ActionRoot<MUI::String> fileNameString;
    MUI::Popasl popasl;
    MUI::Area dateTimeCheck;
    MUI::Area severityCheck;
    LeftButton saveButton;
    MUI::Area cancelButton;
    MUI::Window window;
};

}  // namespace Components
