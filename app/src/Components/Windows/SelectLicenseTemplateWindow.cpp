/*
 * Shows licence templates filled with the user's values and hands the picked name to a text
 * object. A new active row and an edited value both end in OnActiveEntry, which marks the values
 * with pen codes, has the licence manager fill the template, enables the fields that template uses
 * and renews the preview. The OK button passes on the name alone; the values stay in their fields
 * for the getters.
 */
#include "Components/Windows/SelectLicenseTemplateWindow.hpp"

#include <cstdio>
#include <ctime>

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "Components/MCC/ActionListBuilder.hpp"
#include "Components/MCC/ActionStringBuilder.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Core/LicenseFilesManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/Core/MuiObject.hpp"
#include "MUI/TextBuilder.hpp"

namespace {

constexpr int SelectLicenseTemplateTitleLabel = 17;
constexpr int InfoLabel = 18;
constexpr int SelectLicenseTemplateOkLabel = 253;
constexpr int SelectLicenseTemplateCancelLabel = 254;
constexpr LONG SelectLicenseTemplateStringFrame = 4;
constexpr LONG SelectLicenseTemplateReadListFrame = 5;
constexpr LONG SelectLicenseTemplateReadListBackground = 41;
// An octal escape takes at most three digits, so this is the ESC character followed by the
// character 8, a pen code of MUI's text engine. Plain is built the same way with 2.
constexpr const char* Highlight = "\0338";
constexpr const char* Plain = "\0332";

// Weight 0 keeps the label at its minimum width and leaves the rest of the row to the value
// fields. It starts disabled, like its field, until a picked template holds the place-holder.
MUI::Text placeholderLabel(const std::string& placeholder)
{
    return MUI::TextBuilder().tagContents(placeholder).tagWeight(0).tagDisabled(true).object();
}

Components::MCC::ActionRoot<MUI::String> valueField(Components::MCC::ActionStringDispatcher* dispatcher)
{
    return Components::MCC::ActionStringBuilder().tagCycleChain(1).tagFrame(SelectLicenseTemplateStringFrame).tagDisabled(true).object(
        dispatcher);
}

// The value as the preview shows it: the place-holder itself while empty,
// in the highlight pen.
std::string shown(const std::string& value, const MUI::Text& label)
{
    // The closing pen code keeps the highlight from running on into the template's text. A value
    // "Foo" becomes ESC 8, Foo, ESC 2; an empty one puts the label's text between the same codes.
    return Highlight + (value.empty() ? label.getContents() : value) + Plain;
}

std::string currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    // tm_year counts from 1900, so 124 gives "2024". Sixteen bytes hold any 32-bit int with its
    // sign and end byte.
    std::snprintf(buffer, sizeof buffer, "%d", local.tm_year + 1900);
    return buffer;
}

}  // namespace

namespace Components {

// Members are initialised in the order of their declaration in the class, and later ones take
// earlier ones as children: valuesRow needs the labels and fields, and window needs nearly all the
// others. A new member that goes into the window must be declared before it.
SelectLicenseTemplateWindow::SelectLicenseTemplateWindow(const MUI::Root& target)
    : target(target.object()),
      info(MUI::TextBuilder().tagContents(Text::Labels[InfoLabel]).object()),
      names(MCC::ActionListBuilder()
                .tagConstructHook(MUIV_List_ConstructHook_String)
                .tagDestructHook(MUIV_List_DestructHook_String)
                .tagCompareHook(MUIV_List_CompareHook_String)
                .tagFrame(SelectLicenseTemplateReadListFrame)
                .tagBackground(SelectLicenseTemplateReadListBackground)
                .tagCycleChain(1)
                .tagWeight(100)
                .object(this)),
      preview(MUI::FloattextBuilder().tagFrame(SelectLicenseTemplateReadListFrame).tagFont(MUIV_Font_Fixed).tagWeight(500).object()),
      projectText(placeholderLabel(LicenseFilesManagerCore::instance().projectPlaceholder)),
      projectString(valueField(this)),
      yearText(placeholderLabel(LicenseFilesManagerCore::instance().yearPlaceholder)),
      yearString(valueField(this)),
      organizationText(placeholderLabel(LicenseFilesManagerCore::instance().organizationPlaceholder)),
      organizationString(valueField(this)),
      valuesRow(MUI::GroupBuilder()
                    .tagHoriz(true)
                    .tagChild(projectText)
                    .tagChild(projectString)
                    .tagChild(yearText)
                    .tagChild(yearString)
                    .tagChild(organizationText)
                    .tagChild(organizationString)
                    .object()),
      ok(Text::Labels[SelectLicenseTemplateOkLabel], *this),
      cancel(makeCancelButton(Text::Labels[SelectLicenseTemplateCancelLabel])),
      window(makeDialogWindow(Text::Labels[SelectLicenseTemplateTitleLabel], WindowIds::SelectLicenseTemplate, 600, 800,
                              MUI::GroupBuilder()
                                  .tagChild(info)
                                  .tagChild(MUI::GroupBuilder()
                                                .tagHoriz(true)
                                                .tagChild(names)
                                                .tagChild(MUI::BalanceBuilder().object())
                                                .tagChild(preview)
                                                .object())
                                  .tagChild(valuesRow)
                                  .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(ok.object()).tagChild(cancel).object())
                                  .object(),
                              cancel))
{
    MUI::Area okArea(ok.object());
    // No template is picked yet. The notification below enables the button at the first change of
    // the active row.
    okArea.setDisabled(true);
    MUI::Notifier(names, MUIA_List_Active, MCC::everyTime()).to(okArea).setDisabled(false, true);

    // Quiet holds back the redraw until all the names are in.
    names.setQuiet(true);
    names.InsertSorted(LicenseFilesManagerCore::instance().names);
    names.setQuiet(false);

    // The one value filled in beforehand. The user can change it once a picked template enables
    // the field.
    yearString.setContents(currentYear());
}

std::string SelectLicenseTemplateWindow::getProject() const
{
    // A field with only spaces counts as empty after the trim, so the preview shows its
    // place-holder.
    return trimmedContents(projectString);
}

std::string SelectLicenseTemplateWindow::getYear() const
{
    return trimmedContents(yearString);
}

std::string SelectLicenseTemplateWindow::getOrganization() const
{
    return trimmedContents(organizationString);
}

ULONG SelectLicenseTemplateWindow::OnActiveEntry()
{
    // OnString comes here as well, possibly before a template is picked; there is nothing to fill
    // then.
    if (names.isActiveOff()) {
        return 0;
    }
    // The pen codes are put around the values before the fill, so they end up inside the filled
    // content. That content suits the preview only; a licence file needs the bare values from the
    // getters.
    const std::string project = shown(getProject(), projectText);
    const std::string year = shown(getYear(), yearText);
    const std::string organization = shown(getOrganization(), organizationText);
    const std::string name = names.getEntryString(names.getActive());

    const LicenseFilesManagerCore::Template filled =
        LicenseFilesManagerCore::instance().fillTemplate(name, project, year, organization);
    // Each label and its field follow the same flag. Disabling does not empty a field, so a value
    // typed for one template is still there when another one needs it.
    projectText.setDisabled(!filled.hasProject);
    projectString.setDisabled(!filled.hasProject);
    yearText.setDisabled(!filled.hasYear);
    yearString.setDisabled(!filled.hasYear);
    organizationText.setDisabled(!filled.hasOrganization);
    organizationString.setDisabled(!filled.hasOrganization);

    previewContent = filled.content;
    preview.setText(previewContent);
    return 0;
}

ULONG SelectLicenseTemplateWindow::OnString()
{
    // The preview is filled anew from the template's name, as the place-holders are already
    // replaced in the text on show.
    return OnActiveEntry();
}

ULONG SelectLicenseTemplateWindow::OnLeftButtonClick()
{
    // Picked name and target are both tested here; if either is missing, or the target is not a
    // Text object, the window closes without writing.
    if (!names.isActiveOff() && target != nullptr && MUI::isInstanceOf(target, MUIC_Text)) {
        MUI::Text(target).setContents(names.getEntryString(names.getActive()));
    }
    Close();
    return 0;
}

}  // namespace Components
