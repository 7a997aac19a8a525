/*
 * Checks the file requester behind a pop-up object made of a string and a button. The driver opens
 * it, by clicking the button or directly, and then answers or cancels it, while inspector shows
 * what the requester was opened with. An answer goes into the string and is seen through a
 * notification; a cancelled requester leaves the string alone. A closed window or a sleeping
 * application keeps it from opening.
 */
#include <gtest/gtest.h>

#include <libraries/asl.h>

#include "Toolkit2Fixture.h"

namespace {

class FileRequesters : public Toolkit2Test {
protected:
    void SetUp() override
    {
        Toolkit2Test::SetUp();
        string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "Work:old");
        popButton = MUI_MakeObject(MUIO_PopButton, MUII_PopDrawer);
        // The ASLFR tags stand among the object's own attributes and set up the requester, as the
        // recorded title and drawersOnly flag show later.
        popasl = MUI_NewObject(MUIC_Popasl, MUIA_Popstring_String, string, MUIA_Popstring_Button, popButton,
                               ASLFR_TitleText, "Choose a drawer", ASLFR_DrawersOnly, TRUE);
        app = appWith(MUI_NewObject(MUIC_Group, MUIA_Group_Child, popasl), &win);
        SetAttrs(win, MUIA_Window_Open, TRUE);
    }

    Object *string, *popButton, *popasl, *app, *win = nullptr;
};

TEST_F(FileRequesters, OpenThenAnsweredOrCancelled)
{
    EXPECT_EQ(inspector.children(popasl), (std::vector<Object*>{string, popButton}));
    std::vector<std::string> seen;
    static struct Hook record = {{}, HookEntry,
                                 [](struct Hook* h, APTR, APTR msg) -> IPTR {
                                     // The message points to the notification's one parameter
                                     // after the hook, the pointer to the new contents. The text
                                     // is copied, so the record does not depend on how long that
                                     // pointer stays valid.
                                     static_cast<std::vector<std::string>*>(h->h_Data)->push_back(
                                         *static_cast<const char**>(msg));
                                     return 0;
                                 },
                                 nullptr};
    // Set at run time, because the hook is static while seen is a local variable of this run.
    record.h_Data = &seen;
    DoMethod(string, MUIM_Notify, MUIA_String_Contents, MUIV_EveryTime, string, 3, MUIM_CallHook, &record,
             MUIV_TriggerValue);

    const size_t before = inspector.fileRequesters().size();
    ASSERT_TRUE(driver.click(popButton));  // the pop-up button opens the requester
    EXPECT_EQ(get(popasl, MUIA_Popasl_Active), 1u);
    // Refused while the first requester is open, so the log below grows by one and not by two.
    EXPECT_EQ(driver.openFileRequester(popasl).reason, "the requester is already open");
    ASSERT_EQ(inspector.fileRequesters().size(), before + 1);
    // A reference into the log, read before the next requester is opened further down.
    const sim::FileRequesterRecord& opened = inspector.fileRequesters().back();
    EXPECT_EQ(opened.title, "Choose a drawer");
    EXPECT_TRUE(opened.drawersOnly);
    // The requester starts from what the string held when it was opened.
    EXPECT_EQ(opened.startPath, "Work:old");

    ASSERT_TRUE(driver.answerFileRequester(popasl, "Work:new/drawer"));
    EXPECT_EQ(get(popasl, MUIA_Popasl_Active), 0u);
    EXPECT_EQ(seen, std::vector<std::string>{"Work:new/drawer"});
    EXPECT_EQ(driver.answerFileRequester(popasl, "x").reason, "the requester is not open");

    ASSERT_TRUE(driver.openFileRequester(popasl));
    ASSERT_TRUE(driver.cancelFileRequester(popasl));
    EXPECT_EQ(get(popasl, MUIA_Popasl_Active), 0u);
    EXPECT_EQ(seen.size(), 1u);  // cancelling leaves the contents alone
}

TEST_F(FileRequesters, ClosingTheWindowCancelsAndSleepRefuses)
{
    ASSERT_TRUE(driver.openFileRequester(popasl));
    // Closing the window ends the open requester as well, without an answer.
    SetAttrs(win, MUIA_Window_Open, FALSE);
    EXPECT_EQ(get(popasl, MUIA_Popasl_Active), 0u);
    EXPECT_EQ(driver.openFileRequester(popasl).reason, "its window is closed");

    SetAttrs(win, MUIA_Window_Open, TRUE);
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    EXPECT_EQ(driver.openFileRequester(popasl).reason, "the application sleeps");
    // Woken first, with the window open, so that the refusal below can only come from the object
    // itself.
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    EXPECT_FALSE(driver.openFileRequester(string));  // not a file pop-up
}

}  // namespace
