/*
 * Tests the settings window as the link between the settings held in memory, its controls and the
 * settings file. fillControls carries the settings into the controls; the use button copies the
 * controls back and publishes AppSettingsChanged, and the save button also writes the file. Cancel
 * and the close gadget copy nothing, yet the edits remain in the controls for the next opening.
 * Further tests cover the colour previews, the file requesters, and how a command typed into a
 * field is run by the shell. Most controls sit on tabs, so a test has to click the right tab
 * before it can operate them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Components/Requesters/RunActionCommand.hpp"
#include "Components/Windows/AppSettingsWindow.hpp"
#include "Core/EventId.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/GitEvents.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using Components::AppSettingsWindow;

class AppSettings : public ComponentFixture {
protected:
    // Only this event is recorded, so the length of changes.ids() is the number of times the
    // settings were announced.
    AppSettings() : changes({EventId::AppSettingsChanged}) {}

    // The registry's settings window, shown beside an empty main window and
    // opened.
    AppSettingsWindow& openWindow()
    {
        show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)});
        AppSettingsWindow& settings = WindowRegistry::instance().appSettings;
        settings.open();
        return settings;
    }

    static SettingsManagerCore& settings() { return SettingsManagerCore::instance(); }

    // Returns the whole text, or an empty string if the file cannot be opened.
    std::string settingsFile() const
    {
        std::ifstream in(programFile("settings/quillmere.json"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool isOpen(const AppSettingsWindow& window) const { return inspector.get(window.object(), MUIA_Window_Open) != 0; }

    // The pen editor's colour record as the class holds it.
    std::vector<ULONG> penRecord(const AppSettingsWindow& window, std::size_t pen) const
    {
        // The attribute is a pointer to three 32-bit components, red, green and blue. It is null
        // when no RGB colour is set; the helper then returns an empty vector, so that a comparison
        // fails without reading through the pointer.
        const auto* record = reinterpret_cast<const ULONG*>(inspector.get(window.pen(pen).object(),
                                                                           MUIA_Pendisplay_RGBcolor));
        return record == nullptr ? std::vector<ULONG>{} : std::vector<ULONG>{record[0], record[1], record[2]};
    }

    // Entries 0 and 1 are the line and word previews of the added row, 2 and 3 those of the
    // deleted row.
    std::vector<std::string> previews(const AppSettingsWindow& window) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < 4; ++i) {
            texts.push_back(window.preview(i).getContents());
        }
        return texts;
    }

    EventRecorder changes;
};

TEST_F(AppSettings, FillsEveryControlFromTheSettings)
{
    struct Case {
        const char* name;
        std::string accuracy;
        ULONG context;
        std::string stash;
        std::string date;
        LONG accuracyEntry;
        bool boxTicked;
        LONG slider;
        LONG stashEntry;
        LONG dateEntry;
    };
    // The order of the rows matters, because they all fill the same window. The first finds the
    // box off and the slider at 3 and leaves both alone; the next two tick the box and move the
    // slider to 7 and 100. The last has context 0 again and therefore still expects a ticked box
    // and 100.
    const std::vector<Case> cases{
        {"line, patch, local", "line", 0, "patch", "local", 0, false, 3, 0, 0},
        {"word, diff vs current, relative", "word", 7, "diffVsCurrent", "relative", 1, true, 7, 1, 2},
        {"short", "line", 100, "patch", "short", 0, true, 100, 0, 4},
        // Unknown words: entry 1 for the two-entry radios, "local" for the
        // date.
        {"unknown words", "bogus", 0, "bogus", "yesterday", 1, true, 100, 1, 0},
    };
    AppSettingsWindow& window = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().accuracyMode = c.accuracy;
        settings().linesOfContext = c.context;
        settings().stashMode = c.stash;
        settings().logDateFormat = c.date;
        // The settings are changed directly here, so the controls have to be told to read them
        // again.
        window.fillControls();
        EXPECT_EQ(window.accuracyRadio().getActive(), c.accuracyEntry);
        // 0 leaves the box and the slider as an earlier fill left them.
        EXPECT_EQ(window.contextCheckBox().getSelected(), c.boxTicked);
        EXPECT_EQ(inspector.enabled(window.contextSlider().object()), c.boxTicked);
        EXPECT_EQ(window.contextSlider().getValue(), c.slider);
        EXPECT_EQ(window.stashRadio().getActive(), c.stashEntry);
        EXPECT_EQ(window.dateRadio().getActive(), c.dateEntry);
    }

    // The colours, 24 bits into 32-bit components: each byte repeated.
    settings().colors = {0xABCDEF, 0x000000};
    settings().backgroundColors = {0x010203, 0xFFFFFF};
    settings().filePreviewLimit = 100;
    settings().logBatchSize = 37;
    settings().cli = "tmp:cli";
    settings().editor = "ed";
    settings().viewer = "usr:bin/less";
    settings().statusBar = {true, false, false, true, true};
    window.fillControls();
    // Pens alternate between text and background: 0 and 1 are the added row's text and background,
    // 2 and 3 the deleted row's. Hence the first member of colors goes to pen 0 and its second to
    // pen 2.
    EXPECT_EQ(penRecord(window, 0), (std::vector<ULONG>{0xABABABAB, 0xCDCDCDCD, 0xEFEFEFEF}));
    EXPECT_EQ(penRecord(window, 1), (std::vector<ULONG>{0x01010101, 0x02020202, 0x03030303}));
    EXPECT_EQ(penRecord(window, 2), (std::vector<ULONG>{0, 0, 0}));
    EXPECT_EQ(penRecord(window, 3), (std::vector<ULONG>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    // In these strings "\033P[...]" carries the text colour and "\033p[...]" the background, as
    // six lowercase hex digits with leading zeros: 0x010203 becomes 010203. Only the word previews
    // have a background.
    EXPECT_EQ(previews(window), (std::vector<std::string>{
                                    "\033P[abcdef]+ added line",
                                    "\033P[abcdef]+ some\033B\033p[010203]added_word",
                                    "\033P[000000]- deleted line",
                                    "\033P[000000]- some\033B\033p[ffffff]deleted_word",
                                }));
    EXPECT_EQ(window.previewSlider().getValue(), 100);
    EXPECT_EQ(window.batchSlider().getValue(), 37);
    EXPECT_EQ(window.commandString(0).getContents(), "tmp:cli");
    EXPECT_EQ(window.commandString(1).getContents(), "ed");
    EXPECT_EQ(window.commandString(2).getContents(), "usr:bin/less");
    // The order is repository name, path, remote, local branch with remote, and head hash.
    const bool flags[] = {true, false, false, true, true};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(window.statusBarCheckBox(i).getSelected(), flags[i]) << i;
    }
}

TEST_F(AppSettings, UseCopiesEveryControlAndLeavesTheFileAlone)
{
    // Set before the window opens, so that its controls start with the context box off and with a
    // date word they do not know.
    settings().linesOfContext = 0;
    settings().logDateFormat = "bogus";
    AppSettingsWindow& window = openWindow();
    const std::string before = settingsFile();
    // A file that could not be read would give an empty text both times, and the later comparisons
    // would then prove nothing.
    ASSERT_FALSE(before.empty());

    // The slider keeps 3 while the box is off.
    ASSERT_FALSE(inspector.enabled(window.contextSlider().object()));
    ASSERT_TRUE(driver.chooseRadio(window.accuracyRadio().object(), 1));
    // Ticking the box is enough to bring the slider's 3 into force: nobody moves the slider, and
    // linesOfContext still ends up as 3.
    ASSERT_TRUE(driver.click(window.contextCheckBox().object()));
    EXPECT_TRUE(inspector.enabled(window.contextSlider().object()));
    ASSERT_TRUE(driver.choosePen(window.pen(0).object(), 0x123456));
    ASSERT_TRUE(driver.choosePen(window.pen(1).object(), 0xFEDCBA));
    ASSERT_TRUE(driver.choosePen(window.pen(2).object(), 0x0000FF));
    ASSERT_TRUE(driver.choosePen(window.pen(3).object(), 0x808080));
    // Each control is reached on its own tab.
    ASSERT_FALSE(driver.setValue(window.previewSlider().object(), 512));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 1));
    ASSERT_TRUE(driver.setValue(window.previewSlider().object(), 512));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 2));
    ASSERT_TRUE(driver.chooseRadio(window.stashRadio().object(), 1));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 3));
    ASSERT_TRUE(driver.setValue(window.batchSlider().object(), 20));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 4));
    ASSERT_TRUE(driver.setText(window.commandString(0).object(), "tmp:my shell"));
    ASSERT_TRUE(driver.setText(window.commandString(1).object(), "vim"));
    ASSERT_TRUE(driver.setText(window.commandString(2).object(), "usr:bin/less"));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 6));
    for (std::size_t i = 0; i < 5; ++i) {
        // One click flips each box. The flags expected afterwards are true, false, false, false,
        // true, so the boxes start as false, true, true, true, false.
        ASSERT_TRUE(driver.click(window.statusBarCheckBox(i).object())) << i;
    }
    ASSERT_TRUE(driver.click(window.useButton().object()));

    EXPECT_FALSE(isOpen(window));
    // One event covers the whole copy, however many controls were changed.
    EXPECT_EQ(changes.ids(), std::vector<int>{EventId::AppSettingsChanged});
    EXPECT_EQ(settings().accuracyMode, "word");
    EXPECT_EQ(settings().linesOfContext, 3u);
    EXPECT_EQ(settings().colors.added, 0x123456u);
    EXPECT_EQ(settings().backgroundColors.added, 0xFEDCBAu);
    EXPECT_EQ(settings().colors.deleted, 0x0000FFu);
    EXPECT_EQ(settings().backgroundColors.deleted, 0x808080u);
    EXPECT_EQ(settings().filePreviewLimit, 512u);
    EXPECT_EQ(settings().stashMode, "diffVsCurrent");
    EXPECT_EQ(settings().logBatchSize, 20u);
    // The unknown stored word showed as "Local" and is written back so.
    EXPECT_EQ(settings().logDateFormat, "local");
    EXPECT_EQ(settings().cli, "tmp:my shell");
    EXPECT_EQ(settings().editor, "vim");
    EXPECT_EQ(settings().viewer, "usr:bin/less");
    EXPECT_TRUE(settings().statusBar.repositoryName);
    EXPECT_FALSE(settings().statusBar.repositoryPath);
    EXPECT_FALSE(settings().statusBar.repositoryRemote);
    EXPECT_FALSE(settings().statusBar.localBranchAndRemote);
    EXPECT_TRUE(settings().statusBar.headHash);
    EXPECT_EQ(settingsFile(), before);

    // Unticking the box stores 0; the other radios' last entries.
    window.open();
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 0));
    ASSERT_TRUE(driver.click(window.contextCheckBox().object()));
    ASSERT_TRUE(driver.chooseRadio(window.accuracyRadio().object(), 0));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 2));
    ASSERT_TRUE(driver.chooseRadio(window.stashRadio().object(), 0));
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 3));
    ASSERT_TRUE(driver.chooseRadio(window.dateRadio().object(), 4));
    ASSERT_TRUE(driver.click(window.useButton().object()));
    // The box overrules the slider: once it is off, 0 is stored whatever value the slider holds.
    EXPECT_EQ(settings().linesOfContext, 0u);
    EXPECT_EQ(settings().accuracyMode, "line");
    EXPECT_EQ(settings().stashMode, "patch");
    EXPECT_EQ(settings().logDateFormat, "short");
    EXPECT_EQ(settingsFile(), before);
}

TEST_F(AppSettings, SaveWritesTheFileAndCancelKeepsTheEditsForLater)
{
    AppSettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 3));
    ASSERT_TRUE(driver.setValue(window.batchSlider().object(), 64));
    ASSERT_TRUE(driver.click(window.cancelButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_TRUE(changes.ids().empty());
    // Still the value from before the edit: cancel leaves 64 in the slider and 50 in the settings.
    EXPECT_EQ(settings().logBatchSize, 50u);

    // The close gadget closes without copying as well.
    window.open();
    // Opening the window again does not refill it from the settings, or the slider would be back
    // at 50.
    EXPECT_EQ(window.batchSlider().getValue(), 64);
    ASSERT_TRUE(driver.closeWindow(window.object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(settings().logBatchSize, 50u);

    window.open();
    // The slider was not touched since the first opening, so it is the kept edit that gets saved.
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    // One event after three closings: neither cancel nor the close gadget announces anything.
    EXPECT_EQ(changes.ids(), std::vector<int>{EventId::AppSettingsChanged});
    EXPECT_EQ(settings().logBatchSize, 64u);
    // Parsing the text keeps the check independent of the file's layout and of its other entries.
    const auto saved = nlohmann::json::parse(settingsFile());
    EXPECT_EQ(saved["history"]["logBatchSize"], 64);
}

// A settings file that cannot be written keeps the window open, with a
// requester saying why, and the old file as it was.
TEST_F(AppSettings, ASaveThatCannotWriteKeepsTheWindowOpenAndSaysWhy)
{
    AppSettingsWindow& window = openWindow();
    const std::string before = settingsFile();
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 3));
    ASSERT_TRUE(driver.setValue(window.batchSlider().object(), 70));
    // The requester is raised inside the click on the save button, so its answer has to be ready
    // first.
    driver.answerRequester("_Ok");
    testing::internal::CaptureStderr();
    {
        // As on a full disk.
        const FileSizeLimit full(1);
        ASSERT_TRUE(driver.click(window.saveButton().object()));
    }
    testing::internal::GetCapturedStderr();
    // The report of the failed save could not reach the captured stream
    // either: later reports of the process must still reach it.
    EXPECT_TRUE(std::cerr.good());

    EXPECT_TRUE(isOpen(window));
    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].body,
              "The settings could not be saved to PROGDIR:settings/quillmere.json:\ndisk is full");
    // The failed write must not leave a shortened or empty file behind, so the whole text is
    // compared.
    EXPECT_EQ(settingsFile(), before);
    // The values apply all the same, as "_Use" would.
    EXPECT_EQ(settings().logBatchSize, 70u);

    // The limit ended with the block above, so the same button now works. 70 is not entered again:
    // the open window still holds it.
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(nlohmann::json::parse(settingsFile())["history"]["logBatchSize"], 70);
}

TEST_F(AppSettings, APenChoiceRendersBothPreviewsOfItsRow)
{
    AppSettingsWindow& window = openWindow();
    // The text colour of a row appears in both of its previews, its background colour only in the
    // word preview. The expectations below follow from that.
    const std::vector<std::string> defaults{
        "\033P[008010]+ added line",
        "\033P[008010]+ some\033B\033p[40e040]added_word",
        "\033P[f08070]- deleted line",
        "\033P[f08070]- some\033B\033p[bd2c00]deleted_word",
    };
    EXPECT_EQ(previews(window), defaults);

    ASSERT_TRUE(driver.choosePen(window.pen(1).object(), 0x00ff00));
    std::vector<std::string> expected = defaults;
    // Pen 1 is the added background, so of the four previews only the added word changes.
    expected[1] = "\033P[008010]+ some\033B\033p[00ff00]added_word";
    EXPECT_EQ(previews(window), expected);

    ASSERT_TRUE(driver.choosePen(window.pen(2).object(), 0xabcdef));
    // Pen 2 is the deleted text colour: both previews of that row take abcdef, while the word
    // keeps its background bd2c00.
    expected[2] = "\033P[abcdef]- deleted line";
    expected[3] = "\033P[abcdef]- some\033B\033p[bd2c00]deleted_word";
    EXPECT_EQ(previews(window), expected);

    // A pen editor without an RGB colour reads as black.
    SetAttrs(window.pen(0).object(), MUIA_Pendisplay_RGBcolor, 0, TAG_DONE);
    // This choice concerns the background, but the row is rendered with what pen 0 holds now, so
    // its missing colour shows as 000000 in both previews.
    ASSERT_TRUE(driver.choosePen(window.pen(1).object(), 0x112233));
    expected[0] = "\033P[000000]+ added line";
    expected[1] = "\033P[000000]+ some\033B\033p[112233]added_word";
    EXPECT_EQ(previews(window), expected);
    ASSERT_TRUE(driver.click(window.useButton().object()));
    // The missing colour is also stored as black, not skipped in favour of the earlier value.
    EXPECT_EQ(settings().colors.added, 0u);
    EXPECT_TRUE(changes.ids().size() == 1);
    // Nothing of the settings changed before the button.
    EXPECT_EQ(settings().backgroundColors.deleted, 0xBD2C00u);
}

TEST_F(AppSettings, FileRequestersAnswerTheQuitGuardAndFillTheirFields)
{
    AppSettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 4));
    // The flag has to be true exactly while a file requester is open; the loop checks that both
    // cancelling and answering take it back.
    EXPECT_FALSE(window.isPopaslActive());
    const std::vector<std::string> chosen{"usr:bin/bash", "Work:Tools/My Editor", "usr:bin/less"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Object* popup = window.commandPopup(i).object();
        ASSERT_TRUE(driver.openFileRequester(popup));
        EXPECT_TRUE(window.isPopaslActive());
        ASSERT_TRUE(driver.cancelFileRequester(popup));
        EXPECT_FALSE(window.isPopaslActive());
        ASSERT_TRUE(driver.openFileRequester(popup));
        ASSERT_TRUE(driver.answerFileRequester(popup, chosen[i]));
        EXPECT_FALSE(window.isPopaslActive());
        EXPECT_EQ(window.commandString(i).getContents(), chosen[i]);
    }
    // Each of the three fields opened its requester twice, once to cancel and once to answer.
    // Field i therefore has the records 2 * i and 2 * i + 1, and the titles are read at 0, 2 and
    // 4.
    ASSERT_EQ(inspector.fileRequesters().size(), 6u);
    EXPECT_EQ(inspector.fileRequesters()[0].title, "Please select a new cli/shell command...");
    EXPECT_EQ(inspector.fileRequesters()[2].title, "Please select a editor app/command...");
    EXPECT_EQ(inspector.fileRequesters()[4].title, "Please select a viewer app/command...");
    ASSERT_TRUE(driver.click(window.useButton().object()));
    EXPECT_EQ(settings().cli, "usr:bin/bash");
    EXPECT_EQ(settings().editor, "Work:Tools/My Editor");
}

// A command field holds a command as typed: a platform path with a volume,
// or a bare word found on the host's PATH. A leading "/" names the parent
// drawer, as on the platform.
TEST_F(AppSettings, CommandFieldsRunThroughTheCommandShell)
{
    TemporaryDirectory place;
    place.makeDirectory("bin");
    place.makeDirectory("work/here");
    const std::string record = place.file("record");
    const std::string stub = place.file("bin/quillmere-stub-tool");
    // The stub leaves a line in the record file, so the existence of that file proves that the
    // command ran.
    place.write("bin/quillmere-stub-tool", "#!/bin/sh\necho ran >> '" + record + "'\n");
    // Without the execute permission the script could not be started under any of its names.
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The stub's directory goes in front and the old entries stay, so the shell still finds the
    // usual tools.
    setenv("PATH", (place.file("bin") + ":" + oldPath).c_str(), 1);
    // Host "/tmp/x/bin/stub" is the platform's "tmp:x/bin/stub".
    std::string volumeForm = stub.substr(1);
    // Only the first slash is replaced: it ends the volume name, while the later ones separate
    // drawers in both notations.
    volumeForm[volumeForm.find('/')] = ':';

    struct Case {
        std::string typed;
        bool runs;
    };
    const std::vector<Case> cases{
        {volumeForm, true},
        {"quillmere-stub-tool", true},
        // From tmp:x/work/here, "/tmp/x/bin/..." is tmp:x/work/tmp/x/bin/...: nothing.
        {stub, false},
    };
    AppSettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A record left by an earlier case would make the refused one look as if it had run.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(record);
        GitEvents::instance().clear();
        // The use button closed the window in the round before; in the first round it is already
        // open.
        window.open();
        ASSERT_TRUE(driver.setText(window.commandString(1).object(), c.typed));
        ASSERT_TRUE(driver.click(window.useButton().object()));
        ASSERT_EQ(settings().editor, c.typed);
        // The second argument is the drawer the command starts from, and it decides what the
        // leading "/" of the last case refers to.
        EXPECT_EQ(runActionCommand(settings().editor, place.platformPath() + "/work/here"), c.runs);
        EXPECT_EQ(std::filesystem::exists(record), c.runs);
        const auto errors = GitEvents::instance().texts(EventId::LogError);
        if (c.runs) {
            EXPECT_TRUE(errors.empty());
        } else {
            // The shell's note, then its reason.
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_NE(errors.front().find("failed returncode 20"), std::string::npos) << errors.front();
            EXPECT_NE(errors.back().find("Unknown command"), std::string::npos) << errors.back();
        }
    }
    // The environment belongs to the whole process, so later tests would otherwise search the
    // stub's directory too.
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
