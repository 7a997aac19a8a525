/*
 * Runs text scripts against the fixture's application and checks what they leave behind: return
 * ids, gadget attributes, printed output and recorded failures. A test builds a Gui, often with a
 * second window, and queues its script before it enters the program's loop; the steps then run
 * from inside that loop, and the end of the script quits it. Mistakes in a script's text are
 * thrown by the parser, while commands that cannot be carried out are recorded as failed checks
 * and the script goes on. Two small dispatchers add a gadget that records raw keys and a list with
 * two columns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <libraries/mui_terminal.h>

#include "ScriptFixture.h"

namespace {

using scripted::Gui;
using ScriptText = scripted::ScriptTest;

// Runs a text script through the program's loop on the small application.
struct TextRun {
    // What loop() gave: "quit" or "break".
    std::string ended;
    std::vector<ULONG> ids;
};

// runScript only queues the steps; they are carried out while gui.loop() turns. The driver is a
// temporary that is gone before then, so the queued script does not depend on it. A script that
// does not parse throws before anything is queued.
TextRun runText(const Gui &gui, const std::string &text)
{
    sim::Driver().runScript(sim::parseScript(text));
    TextRun run;
    run.ended = gui.loop(run.ids);
    return run;
}

// The attribute comes back wider than a LONG. Going through ULONG keeps its low 32 bits, so
// 0xFFFFFFFF becomes -1 whatever the upper half holds, and values such as MUIV_List_Active_Off
// compare equal.
LONG getLong(Object *obj, ULONG attr)
{
    return static_cast<LONG>(static_cast<ULONG>(sim::Inspector().get(obj, attr)));
}

TEST_F(ScriptText, ObjectCommandsActOnWhatTheyName)
{
    Gui gui;
    const TextRun run = runText(gui, R"(# every object command, on objects named each way
click "Go"
click #77
type "Name:" "hello world"
select @LIST "beta"
doubleclick @LIST 2
mark @MARK 0 "three"
cycle @CYCL "Three"
cycle @CYCL 0
menu "Project" "Save"
advance 250
tab "Second"
)");
    EXPECT_EQ(run.ended, "quit");
    // The Count button is missing here because its press sets the status text and returns no id.
    // The two cycle commands each give one id, and the menu item returns its user data.
    EXPECT_EQ(run.ids, (std::vector<ULONG>{scripted::IdGo, scripted::IdDouble, scripted::IdCycle,
                                           scripted::IdCycle, scripted::IdSave}));
    EXPECT_EQ(sim::Inspector::plainText(sim::Inspector().text(gui.status)), "Counted");
    EXPECT_EQ(sim::Inspector().text(gui.field), "hello world");
    EXPECT_EQ(getLong(gui.list, MUIA_List_Active), 2);
    // Rows can be given by number or by text: 0 is "one" and "three" is row 2.
    EXPECT_EQ(sim::Inspector().marks(gui.marks), (std::vector<LONG>{0, 2}));
    EXPECT_EQ(getLong(gui.cycle, MUIA_Cycle_Active), 0);
    // The ticker fires every 100 milliseconds, so 250 give two ticks and leave 50 over. A step
    // that let more time pass by itself would upset this count.
    EXPECT_EQ(scripted::ticks, 2);
    EXPECT_EQ(getLong(gui.pages, MUIA_Group_ActivePage), 1);
    EXPECT_TRUE(sim::failedChecks().empty()) << sim::failedChecks().front();
}

// A cycle gadget has no label: it is named by the entry it shows.
TEST_F(ScriptText, ACycleIsNamedByItsShownEntry)
{
    Gui gui;
    const TextRun run = runText(gui, "cycle \"One\" \"Three\"\ncycle \"Three\" 1\ncycle \"One\" 0\n");
    EXPECT_EQ(run.ended, "quit");
    EXPECT_EQ(getLong(gui.cycle, MUIA_Cycle_Active), 1);
    ASSERT_EQ(sim::failedChecks().size(), 1u);
    EXPECT_NE(sim::failedChecks().front().find("line 3"), std::string::npos) << sim::failedChecks().front();
}

// The string hooks make the list keep its own copy of each row. The caller owns the list until it
// becomes a group's child.
Object *scriptedStringList(std::initializer_list<const char *> rows)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, TAG_DONE);
    for (const char *row : rows) {
        DoMethod(list, MUIM_List_InsertSingle, row, MUIV_List_Insert_Bottom);
    }
    return list;
}

// A label names the list after it: the label a person sees comes before a
// hidden one, and when nothing follows the label in view, a hidden one
// that has a list after it still answers.
TEST_F(ScriptText, ALabelInViewComesFirstAndAHiddenOneStillAnswers)
{
    auto label = [](const char *text, bool shown) {
        return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, text, MUIA_ShowMe, shown ? TRUE : FALSE, TAG_DONE);
    };
    Object *first = scriptedStringList({"one", "two"});
    Object *hiddenEntries = scriptedStringList({"red", "green"});
    Object *shownEntries = scriptedStringList({"red", "green"});
    // "Entries" occurs twice, the hidden one first, so taking the first match in the tree would
    // pick the wrong list. The shown "Rows" is last and has no list after it, which leaves the
    // hidden "_Rows" at the top; the underscore only marks a shortcut key and is not part of the
    // name.
    Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, label("_Rows", false), MUIA_Group_Child, first,
                                 MUIA_Group_Child, label("Entries", false), MUIA_Group_Child, hiddenEntries,
                                 MUIA_Group_Child, label("Entries", true), MUIA_Group_Child, shownEntries,
                                 MUIA_Group_Child, label("Rows", true), TAG_DONE);
    Object *extra = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Lists", MUIA_Window_ID, scripted::makeId("LSTS"),
                                  MUIA_Window_RootObject, root, TAG_DONE);
    Gui gui(extra);
    const TextRun run = runText(gui, "select \"Entries\" \"green\"\nselect \"Rows\" \"two\"\n");
    EXPECT_EQ(run.ended, "quit");
    EXPECT_EQ(getLong(shownEntries, MUIA_List_Active), 1);
    // The hidden list holds the same rows, so a wrong choice would not be refused; only its
    // untouched active row shows that it was passed over.
    EXPECT_EQ(getLong(hiddenEntries, MUIA_List_Active), MUIV_List_Active_Off);
    EXPECT_EQ(getLong(first, MUIA_List_Active), 1);
    EXPECT_TRUE(sim::failedChecks().empty()) << sim::failedChecks().front();
}

// A name is looked for among the objects a person sees, in the active
// window (the one opened last) first, then in the other open windows; a
// name two shown objects of one kind share is refused as such.
TEST_F(ScriptText, ANameMeansWhatIsShownInTheActiveWindowFirst)
{
    Object *changes = scriptedStringList({"c0", "c1"});
    Object *history = scriptedStringList({"h0", "h1", "h2"});
    // The tab texts also serve as labels: "History" names both the tab and the list on its page.
    Object *tabs = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Changes"),
                                 MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "History"), TAG_DONE);
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, tabs, MUIA_Group_Child,
                                  changes, MUIA_Group_Child, history, TAG_DONE);
    Object *said = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Nothing", TAG_DONE);
    // Named as the main window's second tab.
    Object *second = MUI_MakeObject(MUIO_Button, "Second");
    // Two buttons with the same text make the name ambiguous. Only the first has a notification,
    // set up further down, so that if the click were not refused but went to it, it would
    // overwrite "Second pressed".
    Object *twin = MUI_MakeObject(MUIO_Button, "Twin");
    Object *otherTwin = MUI_MakeObject(MUIO_Button, "Twin");
    Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, pages, MUIA_Group_Child, said, MUIA_Group_Child, second,
                                 MUIA_Group_Child, twin, MUIA_Group_Child, otherTwin, TAG_DONE);
    Object *extra = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Stash", MUIA_Window_ID, scripted::makeId("STSH"),
                                  MUIA_Window_RootObject, root, TAG_DONE);
    DoMethod(second, MUIM_Notify, MUIA_Pressed, FALSE, said, 3, MUIM_Set, MUIA_Text_Contents, "Second pressed");
    DoMethod(twin, MUIM_Notify, MUIA_Pressed, FALSE, said, 3, MUIM_Set, MUIA_Text_Contents, "Twin pressed");
    Gui gui(extra);
    // The tab has to be turned first: until then the history list is on a hidden page and
    // "History" would not lead to a list in view.
    const TextRun run = runText(gui, R"(tab "History"
select "History" 1
click "Second"
click "Twin"
click "Go"
)");
    EXPECT_EQ(run.ended, "quit");
    // The label's list is the one on the page in view, not the hidden one
    // that comes first in the window.
    EXPECT_EQ(getLong(history, MUIA_List_Active), 1);
    EXPECT_EQ(getLong(changes, MUIA_List_Active), MUIV_List_Active_Off);
    // The active window's button, not the main window's tab of that name.
    EXPECT_EQ(sim::Inspector::plainText(sim::Inspector().text(said)), "Second pressed");
    // Still the first page, so the click on "Second" did not reach the main window's tab.
    EXPECT_EQ(getLong(gui.pages, MUIA_Group_ActivePage), 0);
    // A name only the other window shows is found there.
    EXPECT_EQ(run.ids, (std::vector<ULONG>{scripted::IdGo}));
    ASSERT_EQ(sim::failedChecks().size(), 1u);
    EXPECT_NE(sim::failedChecks().front().find("line 4"), std::string::npos) << sim::failedChecks().front();
    // The kind is Text.mui because MUI builds its text buttons from that class.
    EXPECT_NE(sim::failedChecks().front().find(
                  "refused: \"Twin\" names 2 shown objects of one kind (Text.mui) in the window \"Stash\""),
              std::string::npos)
        << sim::failedChecks().front();
}

TEST_F(ScriptText, RequestersPopupsAndFileRequesters)
{
    Gui gui;
    // Both start with values the test does not expect, so it cannot pass if the step with the two
    // calls never runs.
    LONG answered = -1;
    ULONG popped = 1;
    // This menu belongs to no window or application, so the test has to dispose of it itself.
    Object *popup = MUI_NewObject(
        MUIC_Menustrip, MUIA_Family_Child,
        MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Actions", MUIA_Family_Child,
                      MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Stage", MUIA_UserData, 5)));
    // The answers are queued ahead of the requests they are for: "Keep" waits for the requester
    // and `popup none` for the menu, both opened by the step added below.
    sim::Script script = sim::parseScript(R"(answer "Keep"
popup none
file open @FILE
file answer @FILE "work:notes.txt"
file open @FILE
file cancel @FILE
)");
    // The program's own calls, after the answers were queued.
    script.act("ask", [&](Object *app) {
        // MUI_Request numbers its buttons from 1 at the left, except that the last one gives 0. So
        // Remove is 1, Keep is 2 and Cancel is 0.
        answered = MUI_Request(app, nullptr, 0, "Title", "_Remove|_Keep|_Cancel", "Sure?");
        popped = static_cast<ULONG>(DoMethod(popup, MUIM_Menustrip_Popup, gui.window, 0, 0, 0));
        return sim::Result::done();
    });
    sim::Driver().runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    EXPECT_EQ(answered, 2);
    // Nothing was chosen, so the result is 0 and not the item's user data, 5.
    EXPECT_EQ(popped, 0u);
    Object *path = reinterpret_cast<Object *>(sim::Inspector().get(gui.popasl, MUIA_Popstring_String));
    // The second requester was cancelled, so the path from the first answer stays.
    EXPECT_EQ(sim::Inspector().text(path), "work:notes.txt");
    EXPECT_EQ(sim::Inspector().fileRequesters().size(), 2u);
    EXPECT_EQ(sim::Inspector().get(gui.popasl, MUIA_Popasl_Active), 0u);
    MUI_DisposeObject(popup);
}

// Records the raw keys its event handler node sees.
std::vector<std::pair<UWORD, UWORD>> seenKeys;

// Records the key and reports it as eaten, which keeps it from handlers further down the line.
// Other methods go to the superclass.
IPTR keySpyDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    if (msg->MethodID == MUIM_HandleEvent) {
        const struct IntuiMessage *imsg = reinterpret_cast<struct MUIP_HandleEvent *>(msg)->imsg;
        seenKeys.emplace_back(imsg->Code, imsg->Qualifier);
        return MUI_EventHandlerRC_Eat;
    }
    return DoSuperMethodA(cl, obj, msg);
}

TEST_F(ScriptText, RawKeysGoToTheWindowsEventHandlers)
{
    Gui gui;
    struct MUI_CustomClass *spy =
        MUI_CreateCustomClass(nullptr, MUIC_Rectangle, nullptr, 0, reinterpret_cast<const void *>(keySpyDispatcher));
    ASSERT_NE(spy, nullptr);
    Object *catcher = NewObject(spy->mcc_Class, nullptr, TAG_DONE);
    // The node is a local variable that the window refers to while it is attached, so it has to be
    // taken off before the test returns. The step "remove" does that as the last one in the
    // script, after the keys have been delivered.
    struct MUI_EventHandlerNode node {};
    node.ehn_Object = catcher;
    node.ehn_Events = IDCMP_RAWKEY;
    sim::Script script = sim::parseScript("key \"Main\" 0x45 8\nkey @MAIN 0xc5\nkeys @MAIN \"A\"\n");
    script.act("remove", [&](Object *) {
        DoMethod(gui.window, MUIM_Window_RemEventHandler, &node);
        return sim::Result::done();
    });
    DoMethod(gui.window, MUIM_Window_AddEventHandler, &node);
    sim::Driver().runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    // `key` passes code and qualifier on as written, and the qualifier is 0 when left out. `keys`
    // turns a character into a press and a release: the release code is the press code plus 0x80,
    // so 0x20 is followed by 0xa0, both with the shift that a capital needs.
    EXPECT_EQ(seenKeys, (std::vector<std::pair<UWORD, UWORD>>{
                            {0x45, 0x08}, {0xc5, 0}, {0x20, 0x8001}, {0xa0, 0x8001}}));
    EXPECT_TRUE(sim::failedChecks().empty()) << sim::failedChecks().front();
    // A missing code, a code above 0xff and a text without quotes are refused by the parser,
    // before any step could run.
    EXPECT_THROW(sim::parseScript("key @MAIN\n"), sim::ScriptError);
    EXPECT_THROW(sim::parseScript("key @MAIN 0x100\n"), sim::ScriptError);
    EXPECT_THROW(sim::parseScript("keys @MAIN text\n"), sim::ScriptError);
    // The object goes before its class, since a class cannot be deleted while it still has
    // objects.
    MUI_DisposeObject(catcher);
    MUI_DeleteCustomClass(spy);
}

TEST_F(ScriptText, CloseBreakAndWaits)
{
    {
        Gui gui;
        // The close request only returns an id, and nothing here closes the window. That is why
        // the second command still finds it and gives a second id.
        const TextRun run = runText(gui, "wait \"Ready\" 1000\nclose \"Main\"\nclose @MAIN\n");
        EXPECT_EQ(run.ids, (std::vector<ULONG>{scripted::IdClose, scripted::IdClose}));
        EXPECT_EQ(run.ended, "quit");
    }
    {
        Gui gui;
        // Clears a Ctrl-C that may still be pending, which would end the loop without the script's
        // `break` having done anything.
        SetSignal(0, SIGBREAKF_CTRL_C);
        EXPECT_EQ(runText(gui, "break\n").ended, "break");
    }
    {
        Gui gui;
        const TextRun run = runText(gui, "wait \"Secret\" 20\nclick \"Count\"\n");
        EXPECT_EQ(sim::Inspector::plainText(sim::Inspector().text(gui.status)), "Counted") << "the script went on";
        ASSERT_EQ(sim::errors().size(), 1u);
        EXPECT_NE(sim::errors().front().message.find("line 1"), std::string::npos) << sim::errorsText();
        // Takes the error off the list, which TearDown expects to be empty.
        EXPECT_TRUE(sim::expectError("script"));
    }
}

// A terminal gadget's rows are text like any other: `wait`, `expect` and
// `show` read the rows in view (Latin-1 cells in the view's UTF-8), down to
// the last that holds text.
TEST_F(ScriptText, ATerminalsRowsAreReadLikeAnyText)
{
    Object *terminal = MUI_NewObject(MUIC_PowerTerm, MUIA_Terminal_Setting24, 1, MUIA_Terminal_Mode, 4,
                                     MUIA_Terminal_Cooked, 1, MUIA_Terminal_SettingA3, 0);
    Gui gui(MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Term", MUIA_Window_RootObject,
                          MUI_NewObject(MUIC_Group, MUIA_Group_Child, terminal)));
    // The terminal gets Latin-1, where 0xf6 is one character; the script and the printed view use
    // UTF-8, where the same character is the two bytes 0xc3 0xb6.
    const std::string bytes = "$ echo hi\r\nhi there\r\n\r\nw\xf6rld\r\n$ ";
    DoMethod(terminal, MUIM_Terminal_Write, bytes.data(), bytes.size());

    testing::internal::CaptureStdout();
    runText(gui, "wait \"hi there\" 1000\nexpect \"w\xc3\xb6rld\"\nshow\n");
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sim::failedChecks().empty()) << sim::failedChecks().front();
    // The empty row between texts is kept and shows as its indent alone, while the blank after the
    // last "$" is dropped.
    EXPECT_NE(shown.find("Term\n  $ echo hi\n  hi there\n  \n  w\xc3\xb6rld\n  $\n"), std::string::npos) << shown;
    // Four characters are the indent of two, the "$" and the line end. The terminal's window
    // opened last, so its rows end the output.
    EXPECT_EQ(shown.substr(shown.size() - 4), "  $\n") << "no blank rows after the last text";
}

TEST_F(ScriptText, ExpectAndRefusalsAreFailedChecksThatNameTheirLines)
{
    Gui gui;
    runText(gui, R"(expect "Ready"
expect "Secret"
click "Nothing here"
select @LIST "delta"
expect "Page one"
)");
    const std::vector<std::string> failed = sim::failedChecks();
    ASSERT_EQ(failed.size(), 3u);
    // The messages keep two cases apart: an `expect` that does not hold is "check failed", a
    // command that cannot be carried out is "refused".
    EXPECT_EQ(failed[0], "line 2 (expect \"Secret\"): nothing shows it: check failed");
    EXPECT_EQ(failed[1], "line 3 (click \"Nothing here\"): refused: no object \"Nothing here\" in an open window");
    EXPECT_EQ(failed[2], "line 4 (select @LIST \"delta\"): refused: no row \"delta\"");
}

TEST_F(ScriptText, LinesThatDoNotParseAreNamedWithTheirNumbers)
{
    struct Case {
        const char *text;
        std::size_t line;
    } cases[] = {
        {"show\nfrobnicate\n", 2},
        {"click\n", 1},
        {"# comment\n\ntype \"Name:\" \"open\n", 3},
        {"advance soon\n", 1},
        {"wait \"x\" -5\n", 1},
        {"break z\n", 1},
        {"file peek @FILE\n", 1},
        {"click @TOOLONG\n", 1},
        {"\"show\"\n", 1},
        {"echo\n", 1},
        {"echo a b\n", 1},
    };
    for (const Case &c : cases) {
        try {
            sim::parseScript(c.text);
            // Reached only when the parser accepted the text; the message then names the case, and
            // the loop goes on with the next.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const sim::ScriptError &error) {
            EXPECT_EQ(error.line, c.line) << c.text;
            EXPECT_NE(std::string(error.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << error.what();
        }
    }
}

// A list of two columns: "name:value" entries shown as their two parts.
IPTR twoColumnDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    if (msg->MethodID == MUIM_List_Display) {
        // The message is read as a row of pointer-sized values: the method id, then the entry,
        // then the array that takes one string for each column.
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        const char *entry = reinterpret_cast<const char *>(w[1]);
        auto **array = reinterpret_cast<STRPTR *>(w[2]);
        // The list uses the strings after this call has returned, so they must not be locals. The
        // next row overwrites them, so they hold for one row at a time.
        static std::string name, value;
        // MUI passes no entry when it asks for the title row; the array is then left as it is.
        if (entry) {
            // The entry is cut at its first colon, so it must have one: "README.md:12 KB" gives
            // "README.md" and "12 KB".
            const char *colon = std::strchr(entry, ':');
            name.assign(entry, colon);
            value = colon + 1;
            array[0] = name.data();
            array[1] = value.data();
        }
        return 0;
    }
    return DoSuperMethodA(cl, obj, msg);
}

// `echo` prints its text when its turn comes, between the steps around it.
TEST_F(ScriptText, EchoPrintsItsTextWhenItsStepRuns)
{
    Gui gui(MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Marks", MUIA_Window_RootObject,
                          MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Marked")));
    testing::internal::CaptureStdout();
    runText(gui, "echo first\nshow\necho \"the end\"\n");
    const std::string shown = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this checks that "first"
    // comes before the view.
    EXPECT_EQ(shown.rfind("first\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("Marked"), std::string::npos) << shown;
    // "the end" and its line end are 8 characters, so nothing was printed after them.
    EXPECT_EQ(shown.substr(shown.size() - 8), "the end\n") << shown;
}

TEST_F(ScriptText, ShowPrintsTheViewOfEveryOpenWindow)
{
    // The class is made outside the inner block and deleted after it, because the Gui in that
    // block has to dispose of the table first.
    struct MUI_CustomClass *twoColumns =
        MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(twoColumnDispatcher));
    {
        Object *table = static_cast<Object *>(NewObject(twoColumns->mcc_Class, nullptr, MUIA_List_ConstructHook,
                                                        MUIV_List_ConstructHook_String, MUIA_List_DestructHook,
                                                        MUIV_List_DestructHook_String, MUIA_List_Format, "BAR,",
                                                        TAG_DONE));
        // The escape code makes "drawer" bold in the list; the printed view leaves it out.
        for (const char *row : {"README.md:12 KB", "src:\033bdrawer"}) {
            DoMethod(table, MUIM_List_InsertSingle, row, MUIV_List_Insert_Bottom);
        }
        Object *frame = MUI_NewObject(MUIC_Group, MUIA_FrameTitle, "Files", MUIA_Group_Child, table,
                                      MUIA_Group_Child, MUI_MakeObject(MUIO_Checkmark, nullptr), MUIA_Group_Child,
                                      MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Off", MUIA_Disabled, TRUE));
        Gui gui(MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Details", MUIA_Window_RootObject, frame));

        testing::internal::CaptureStdout();
        // Gives the view something to mark: row 1 of the first list becomes active, and rows 0 and
        // 2 of the second are marked.
        runText(gui, "select @LIST 1\nmark @MARK 0 2\nshow\n");
        const std::string shown = testing::internal::GetCapturedStdout();
        // An active row has `>` and a marked one `*`; "three" is marked too but shows `>`. Empty
        // fields print as `[]`, the unticked checkmark as `[ ]`, a cycle as its entry in angle
        // brackets, and columns are parted by a bar. The contents of the titled frame are indented
        // once more. The hidden "Secret" and the page not in view are left out.
        EXPECT_EQ(shown, R"(Main
  Ready
  Go
  Count
  Name:
  []
  alpha
  > beta
  gamma
  * one
  two
  > three
  <One>
  []
  First
  Second
  Page one
Details
  Files
    README.md | 12 KB
    src | drawer
    [ ]
    Off (disabled)
)");
        EXPECT_TRUE(sim::failedChecks().empty());
    }
    MUI_DeleteCustomClass(twoColumns);
}

}  // namespace
