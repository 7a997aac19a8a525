/*
 * Drives the licence picker of the create-new window and checks which value fields a template
 * enables, how the preview is filled in and what reaches the owner window. The fixture writes
 * three templates, has them rescanned and opens the picker through the owner's controls, so each
 * test starts with the picker open and nothing chosen. The tests then pick rows by name and read
 * states and text back through the inspector. The picker is reached through its owner, which
 * itself comes from the window registry.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "Components/WindowRegistry.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "support/ComponentFixture.hpp"

namespace {

// The create-new window's licence picker, opened from its pop-up button as
// the user does, over three templates in the program's licence drawer.
class LicensePicker : public ComponentFixture {
protected:
    void SetUp() override
    {
        const TemporaryDirectory& program = programDirectory();
        program.makeDirectory("licences");
        // The three files cover the cases: every placeholder, the year alone, and none at all.
        program.write("licences/MIT.txt", "Copyright (c) {{ year }} {{ organization }}\n\n{{ project }} is free.\n");
        program.write("licences/Year.txt", "Copyright {{ year }}\n");
        program.write("licences/Plain.txt", "No values\n");
        // The files have to be written before this, or the rescan would not find them.
        rescanTemplates();
        show({});
        owner().Open();
        ASSERT_TRUE(driver.click(owner().licenseCheckMark().object()));
        ASSERT_TRUE(driver.click(owner().licensePopButton().object()));
    }

    Components::CreateNewRepositoryWindow& owner() { return WindowRegistry::instance().createNewRepository; }
    const Components::SelectLicenseTemplateWindow& picker() { return owner().licensePicker(); }
    bool disabled(Object* object) const { return inspector.get(object, MUIA_Disabled) != 0; }
    std::string preview()
    {
        // The attribute is a plain integer that carries a pointer; a null pointer is read as empty
        // text.
        const auto* text = reinterpret_cast<const char*>(inspector.get(picker().previewText().object(), MUIA_Floattext_Text));
        return text != nullptr ? text : "";
    }
    // Label and field of each value: project, year, organization.
    std::vector<bool> valuesDisabled()
    {
        // Two entries for each value, label first. Only the year enabled therefore reads {true,
        // true, false, false, true, true}.
        std::vector<bool> states;
        for (const MUI::Root* object :
             std::vector<const MUI::Root*>{&picker().projectLabel(), &picker().projectField(), &picker().yearLabel(),
                                           &picker().yearField(), &picker().organizationLabel(),
                                           &picker().organizationField()}) {
            states.push_back(disabled(object->object()));
        }
        return states;
    }
    // Looks the row up by its first column, so tests need not know the list order; -1 means the
    // name is not shown.
    LONG row(const std::string& name)
    {
        const auto rows = inspector.rows(picker().nameList().object());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].at(0) == name) {
                return static_cast<LONG>(i);
            }
        }
        return -1;
    }
};

std::string thisYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 stands for 2025.
    return std::to_string(local.tm_year + 1900);
}

TEST_F(LicensePicker, BeforeAPickOnlyTheListAnswersAndTheYearIsSet)
{
    EXPECT_EQ(inspector.get(picker().object(), MUIA_Window_Open), 1u);
    std::vector<std::string> names;
    for (const auto& shown : inspector.rows(picker().nameList().object())) {
        names.push_back(shown.at(0));
    }
    // Sorted by name and without ".txt", although Year was written before Plain.
    EXPECT_EQ(names, (std::vector<std::string>{"MIT", "Plain", "Year"}));
    EXPECT_TRUE(disabled(picker().okButton().object()));
    // The parentheses matter: this is six times true, one for each label and field.
    EXPECT_EQ(valuesDisabled(), std::vector<bool>(6, true));
    EXPECT_EQ(picker().yearField().getContents(), thisYear());
    EXPECT_EQ(picker().getYear(), thisYear());
    EXPECT_EQ(preview(), "");
}

TEST_F(LicensePicker, EachTemplateEnablesTheValuesItHolds)
{
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("Year")));
    EXPECT_FALSE(disabled(picker().okButton().object()));
    EXPECT_EQ(valuesDisabled(), (std::vector<bool>{true, true, false, false, true, true}));
    // An octal escape ends after three digits, so "\0338" is the escape character followed by "8".
    // In MUI text this switches to the highlight pen, and "\0332" switches back to the normal one.
    EXPECT_EQ(preview(), "Copyright \0338" + thisYear() + "\0332\n");

    // Going from Year to MIT to Plain shows that the states are worked out anew for each pick,
    // both switching on and switching off.
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("MIT")));
    EXPECT_EQ(valuesDisabled(), std::vector<bool>(6, false));
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("Plain")));
    EXPECT_EQ(valuesDisabled(), std::vector<bool>(6, true));
    EXPECT_EQ(preview(), "No values\n");
}

TEST_F(LicensePicker, ThePreviewHighlightsTrimmedValuesAndEmptyOnesShowTheirPlaceholder)
{
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("MIT")));
    EXPECT_EQ(preview(), "Copyright (c) \0338" + thisYear() + "\0332 \0338{{ organization }}\0332\n\n\0338{{ project }}\0332 is free.\n");

    // The blanks around the name must vanish from the preview as well as from getProject().
    ASSERT_TRUE(driver.type(picker().projectField().object(), "  Tool "));
    ASSERT_TRUE(driver.setText(picker().yearField().object(), ""));
    ASSERT_TRUE(driver.setText(picker().organizationField().object(), "Acme"));
    EXPECT_EQ(preview(), "Copyright (c) \0338{{ year }}\0332 \0338Acme\0332\n\n\0338Tool\0332 is free.\n");
    EXPECT_EQ(picker().getProject(), "Tool");
    // The placeholder appears in the preview only; the getter gives the empty value itself.
    EXPECT_EQ(picker().getYear(), "");
    EXPECT_EQ(picker().getOrganization(), "Acme");
}

TEST_F(LicensePicker, OkWritesTheNameIntoTheOwnersTextAndCancelDoesNot)
{
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("Year")));
    // A template is picked first, so the empty name below is due to Cancel and not to a missing
    // choice.
    ASSERT_TRUE(driver.click(picker().cancelButton().object()));
    EXPECT_EQ(inspector.get(picker().object(), MUIA_Window_Open), 0u);
    EXPECT_EQ(owner().licenseNameText().getContents(), "");

    // The same button must open the picker again after it was cancelled.
    ASSERT_TRUE(driver.click(owner().licensePopButton().object()));
    ASSERT_TRUE(driver.select(picker().nameList().object(), row("MIT")));
    ASSERT_TRUE(driver.click(picker().okButton().object()));
    EXPECT_EQ(inspector.get(picker().object(), MUIA_Window_Open), 0u);
    EXPECT_EQ(owner().licenseNameText().getContents(), "MIT");
}

}  // namespace
