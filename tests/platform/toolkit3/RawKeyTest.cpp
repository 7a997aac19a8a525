/*
 * Checks which bytes a raw key event maps to and which objects of a window get to see it. The
 * first test calls MapRawKey directly through mapped() and needs no window. The others open one
 * with the gadget fixture and send keys through the driver: KeySpy objects record what reaches
 * their event handler nodes, and a terminal gadget shows what it took in its input buffer. A key
 * goes to the handlers in order of priority until one eats it, so the tests look at who was called
 * as well as at the result.
 */
#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <libraries/mui_terminal.h>
#include <proto/keymap.h>

#include "GadgetFixture.h"

namespace {

// Builds the result from the returned length, not from a terminator, so a key that maps to a NUL
// byte gives a string of length one and a key that maps to nothing gives an empty one. A negative
// return becomes "overflow". The buffer has 8 bytes, so room must not be larger than that.
std::string mapped(UWORD code, UWORD qualifier, LONG room = 8)
{
    struct InputEvent event {};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = code;
    event.ie_Qualifier = qualifier;
    char buffer[8] = {};
    const WORD n = MapRawKey(&event, buffer, room, nullptr);
    return n < 0 ? "overflow" : std::string(buffer, static_cast<size_t>(n));
}

TEST(MapRawKey, TheKeymapTable)
{
    // The expected bytes are a std::string because one row expects a single NUL, which a plain
    // literal compared as a C string would lose.
    struct Case {
        UWORD code, qualifier;
        std::string bytes;
    } cases[] = {
        {0x20, 0, "a"},
        {0x20, IEQUALIFIER_RSHIFT, "A"},
        {0x20, IEQUALIFIER_CAPSLOCK, "A"},
        {0x33, IEQUALIFIER_CONTROL, "\x03"},
        {0x33, IEQUALIFIER_CONTROL | IEQUALIFIER_RELATIVEMOUSE, "\x03"},
        {0x33, IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT, "\x03"},
        // Control with @ [ \ ] ^ _ gives what a terminal gives.
        {0x0d, IEQUALIFIER_CONTROL, "\x1c"},
        {0x1b, IEQUALIFIER_CONTROL, "\x1d"},
        {0x1a, IEQUALIFIER_CONTROL, "\x1b"},
        {0x06, IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT, "\x1e"},
        {0x0b, IEQUALIFIER_CONTROL | IEQUALIFIER_RSHIFT, "\x1f"},
        {0x02, IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT, std::string(1, '\0')},
        // Other characters are not changed by Control.
        {0x02, IEQUALIFIER_CONTROL, "2"},
        {0x0d, IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT, "|"},
        {0x3a, IEQUALIFIER_CONTROL, "/"},
        {0x01, IEQUALIFIER_LSHIFT, "!"},
        {0x2a, IEQUALIFIER_LSHIFT, "\""},
        {0x3a, 0, "/"},
        {RAWKEY_SPACE, 0, " "},
        {RAWKEY_SPACE, IEQUALIFIER_LALT, "\xa0"},
        {0x1a, IEQUALIFIER_RALT | IEQUALIFIER_LSHIFT, "\xe9"},
        {0x3a, IEQUALIFIER_LALT | IEQUALIFIER_LSHIFT, "\xff"},
        {RAWKEY_RETURN, 0, "\r"},
        {RAWKEY_ENTER, 0, "\r"},
        {RAWKEY_BACKSPACE, 0, "\b"},
        {RAWKEY_TAB, IEQUALIFIER_LSHIFT, "\t"},
        {RAWKEY_ESCAPE, 0, "\033"},
        {RAWKEY_DELETE, 0, "\177"},
        {RAWKEY_UP, 0, "\233A"},
        {RAWKEY_LEFT, 0, "\233D"},
        {RAWKEY_PAGEUP, 0, ""},
        {RAWKEY_WHEEL_UP, 0, ""},
        {0x20 | IECODE_UP_PREFIX, 0, ""},
        {0x5f, 0, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mapped(c.code, c.qualifier), c.bytes) << std::hex << c.code << " " << c.qualifier;
    }
    // Cursor up maps to two bytes, the CSI byte (octal 233) and "A", so room for one byte must
    // report an overflow, not half a sequence.
    EXPECT_EQ(mapped(RAWKEY_UP, 0, 1), "overflow");
    struct InputEvent other {};
    // The code is that of the "a" key, so only the event class can be the reason for the empty
    // result.
    other.ie_Class = IECLASS_RAWKEY + 1;
    other.ie_Code = 0x20;
    char buffer[4];
    EXPECT_EQ(MapRawKey(&other, buffer, 4, nullptr), 0);
}

// A node that records the keys it sees and eats them when told to.
struct KeySpy {
    // Code and qualifier of each event in the order of arrival; a key release has IECODE_UP_PREFIX
    // set in its code.
    std::vector<std::pair<UWORD, UWORD>> keys;
    bool eat = false;
};

// Adds a private Rectangle subclass whose objects report to a KeySpy of the test. An object holds
// only a pointer to its spy, so the spy must live as long as events can reach the object.
class RawKeyTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        spyClass = MUI_CreateCustomClass(nullptr, MUIC_Rectangle, nullptr, sizeof(KeySpy *),
                                         reinterpret_cast<const void *>(dispatcher));
        ASSERT_NE(spyClass, nullptr);
    }
    void TearDown() override
    {
        // The base teardown comes first: a custom class can be deleted only once no object of it
        // is left.
        GadgetTest::TearDown();
        app = nullptr;
        MUI_DeleteCustomClass(spyClass);
    }

    // Answers MUIM_HandleEvent itself and leaves other methods to the superclass. Returning
    // MUI_EventHandlerRC_Eat ends the walk through the handlers, while 0 lets the next one see the
    // key.
    static IPTR dispatcher(struct IClass *cl, Object *obj, Msg msg)
    {
        if (msg->MethodID == MUIM_HandleEvent) {
            KeySpy *spy = *static_cast<KeySpy **>(INST_DATA(cl, obj));
            const struct IntuiMessage *imsg = reinterpret_cast<struct MUIP_HandleEvent *>(msg)->imsg;
            spy->keys.emplace_back(imsg->Code, imsg->Qualifier);
            return spy->eat ? MUI_EventHandlerRC_Eat : 0;
        }
        return DoSuperMethodA(cl, obj, msg);
    }

    Object *newSpy(KeySpy &spy)
    {
        // The spy pointer is stored only after NewObject has returned, so during creation the
        // instance data does not hold it yet. The dispatcher reads it only for MUIM_HandleEvent,
        // which needs a node added later.
        Object *obj = NewObject(spyClass->mcc_Class, nullptr, TAG_DONE);
        *static_cast<KeySpy **>(INST_DATA(spyClass->mcc_Class, obj)) = &spy;
        return obj;
    }

    // Returns the node by value; the caller must keep its copy in place from
    // MUIM_Window_AddEventHandler to MUIM_Window_RemEventHandler, because the window links the
    // node itself into its list.
    struct MUI_EventHandlerNode node(Object *obj, BYTE priority, ULONG events = IDCMP_RAWKEY)
    {
        struct MUI_EventHandlerNode n {};
        n.ehn_Priority = priority;
        n.ehn_Object = obj;
        n.ehn_Class = spyClass->mcc_Class;
        n.ehn_Events = events;
        return n;
    }

    std::string typed() const { return text(terminal, MUIA_Terminal_InputBuffer); }

    struct MUI_CustomClass *spyClass = nullptr;
    Object *terminal = nullptr;
};

TEST_F(RawKeyTest, KeysTravelByPriorityUntilOneIsEaten)
{
    KeySpy high, low, other;
    Object *a = newSpy(high), *b = newSpy(low), *c = newSpy(other);
    open({a, b, c});
    // The nodes are added lowest first, so the order of adding cannot stand in for the priority.
    // The one with priority 7 would come first, but it asks for another event class.
    auto nHigh = node(a, 5), nLow = node(b, -1), nOther = node(c, 7, IDCMP_CHANGEWINDOW);
    for (auto *n : {&nLow, &nHigh, &nOther}) {
        DoMethod(window, MUIM_Window_AddEventHandler, n);
    }
    ASSERT_TRUE(driver.key(window, 0x20, IEQUALIFIER_LSHIFT));
    // 0xa0 is 0x20 with the release prefix 0x80, so this lets go of the key pressed just before.
    ASSERT_TRUE(driver.key(window, 0xa0, IEQUALIFIER_LSHIFT));
    const std::vector<std::pair<UWORD, UWORD>> both{{0x20, 1}, {0xa0, 1}};
    EXPECT_EQ(high.keys, both);
    EXPECT_EQ(low.keys, both) << "not eaten: the walk goes on";
    EXPECT_TRUE(other.keys.empty()) << "no raw keys asked for";

    high.eat = true;
    // Typing "A" sends a press and a release, both with the shift qualifier. The high spy goes
    // from two records to four; the low one stays at two.
    ASSERT_TRUE(driver.keys(window, "A"));
    EXPECT_EQ(high.keys.back(), (std::pair<UWORD, UWORD>{0x20 | IECODE_UP_PREFIX, IEQUALIFIER_LSHIFT | IEQUALIFIER_RELATIVEMOUSE}));
    EXPECT_EQ(high.keys.size(), 4u) << "down and up";
    EXPECT_EQ(low.keys.size(), 2u) << "eaten keys end the walk";
    // The nodes are locals of this test, so they must leave the window's list before the function
    // returns.
    for (auto *n : {&nLow, &nHigh, &nOther}) {
        DoMethod(window, MUIM_Window_RemEventHandler, n);
    }
}

TEST_F(RawKeyTest, KeysAreRefusedWhereNoUserCouldType)
{
    open({MUI_NewObject(MUIC_Rectangle)});
    EXPECT_FALSE(driver.key(root, 0x20, 0)) << "not a window";
    EXPECT_FALSE(driver.keys(window, "\xe2\x82\xac")) << "beyond Latin-1";
    EXPECT_FALSE(driver.keys(window, "\x01\xff")) << "not UTF-8";
    // The length is given explicitly, since a literal with only a NUL would arrive as an empty
    // string.
    EXPECT_FALSE(driver.keys(window, std::string(1, '\0'))) << "no key types NUL";
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_FALSE(driver.key(window, 0x20, 0)) << "closed";
}

TEST_F(RawKeyTest, TheTerminalTakesKeysOnlyWhenItOrItsParentIsActive)
{
    terminal = MUI_NewObject(MUIC_PowerTerm);
    Object *field = MUI_NewObject(MUIC_String);
    // Both objects become children of the same page, which is the root that is made active further
    // down.
    open({terminal, field});
    ASSERT_TRUE(driver.keys(window, "x"));
    EXPECT_EQ(typed(), "") << "nothing active";
    ASSERT_TRUE(driver.focus(field));
    ASSERT_TRUE(driver.keys(window, "x"));
    EXPECT_EQ(typed(), "") << "another object is active";
    ASSERT_TRUE(driver.focus(root));
    // The text is UTF-8, but the terminal receives Latin-1: the two bytes c3 a9 arrive as the
    // single byte e9. The line feed is typed with Return and so arrives as a carriage return.
    ASSERT_TRUE(driver.keys(window, "aB\xc3\xa9\t\n"));
    ASSERT_TRUE(driver.key(window, RAWKEY_BACKSPACE, 0));
    ASSERT_TRUE(driver.key(window, RAWKEY_DELETE, 0));
    ASSERT_TRUE(driver.key(window, RAWKEY_ESCAPE, 0));
    ASSERT_TRUE(driver.key(window, RAWKEY_ENTER, 0));
    ASSERT_TRUE(driver.key(window, 0x33, IEQUALIFIER_CONTROL));
    ASSERT_TRUE(driver.key(window, RAWKEY_UP, 0));
    ASSERT_TRUE(driver.key(window, RAWKEY_LEFT, 0));
    ASSERT_TRUE(driver.key(window, RAWKEY_PAGEUP, IEQUALIFIER_RELATIVEMOUSE));
    EXPECT_EQ(typed(), "aB\xe9\t\r\b\177\033\r\x03\033[A\033[D") << "the parent (its page) is active";
    // Five bytes from the text, five from Backspace, Delete, Escape, Enter and Control-C, and
    // three for each of the two cursor keys make 16. The terminal sends a cursor key as ESC [ and
    // a letter, not with the one-byte CSI of the keymap; Page Up adds nothing.
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 16);
}

}  // namespace
