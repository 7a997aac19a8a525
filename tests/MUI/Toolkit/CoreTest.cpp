/*
 * Tests the layer beneath the builders: opening the library, reading and writing single
 * attributes, creating objects, and the wrapper and colour types. The two library tests run
 * without the fixture, because its muiMaster member would already hold the library open and a
 * second scope is refused. The rest use MuiTest, which also demands that no protocol error is
 * left. Failures here are exceptions thrown by value, and their exact texts are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <proto/exec.h>
#include <standin/driver.h>
#include <standin/exec.h>

#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/Core/MuiObject.hpp"
#include "MUI/Group.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/RGBColor.hpp"
#include "MUI/Text.hpp"
#include "MuiFixture.h"

namespace {

using Core = MuiTest;

// Without the fixture, which holds the library open.
TEST(MuiMasterLibraryScope, OpensOnceAndCloses)
{
    {
        // The inner block ends this scope before the last check, which needs the destructor to
        // have reset MUIMasterBase.
        MuiMasterBaseScope scope;
        ASSERT_NE(MUIMasterBase, nullptr);
        Library* first = MUIMasterBase;
        try {
            MuiMasterBaseScope second;
            FAIL() << "a second scope opened";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "MuiMasterBaseScope::MuiMasterBaseScope() muimaster.library already open!");
        }
        // The refused scope never finished construction, so its destructor does not run and the
        // first scope's library stays open.
        EXPECT_EQ(MUIMasterBase, first);
    }
    EXPECT_EQ(MUIMasterBase, nullptr);
}

TEST(MuiMasterLibraryScope, ReportsAFailedOpen)
{
    // Has to be armed before the scope is constructed, since the constructor is what opens the
    // library.
    standin::failLibraryOpen("muimaster.library");
    try {
        MuiMasterBaseScope scope;
        FAIL() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MuiMasterBaseScope::MuiMasterBaseScope() failed to open: muimaster.library 20");
    }
    EXPECT_EQ(MUIMasterBase, nullptr);
}

TEST_F(Core, TypedPrimitivesReadAndWriteOneWord)
{
    MUI::ObjectScope scope(MUI_NewObject(MUIC_Text));
    MUI::Root root(scope.object());
    root.set(MUIA_UserData, 2u);
    EXPECT_FALSE(root.get<bool>(MUIA_UserData));  // only exactly 1 is true
    root.set(MUIA_UserData, true);
    EXPECT_TRUE(root.get<bool>(MUIA_UserData));
    root.set(MUIA_UserData, LONG(-5));
    EXPECT_EQ(root.get<LONG>(MUIA_UserData), -5);
    // The same 32 bits read without a sign: 4294967296 - 5 is 0xFFFFFFFB.
    EXPECT_EQ(root.get<ULONG>(MUIA_UserData), 0xFFFFFFFBu);
    root.set(MUIA_UserData, 0x1234u + 'q');
    // A char takes the lowest byte. With 'q' as 0x71 the sum is 0x12A5, and 0xA5 is what remains,
    // the same as 0x34 + 0x71.
    EXPECT_EQ(root.get<char>(MUIA_UserData), static_cast<char>(0x34 + 'q'));
    root.set(MUIA_HelpNode, nullptr);
    // A null text pointer reads as an empty string; building a std::string straight from null
    // would be undefined.
    EXPECT_EQ(root.get<std::string>(MUIA_HelpNode), "");
    const std::string node = "node";
    root.set(MUIA_HelpNode, node);
    // set() stores the address of the caller's text, so node must stay alive and unchanged while
    // the attribute refers to it.
    EXPECT_EQ(root.get<APTR>(MUIA_HelpNode), node.c_str());
    EXPECT_EQ(root.get<std::string>(MUIA_HelpNode), "node");
}

TEST_F(Core, NullObjectsAreRejected)
{
    // The two types differ in what they throw: Root gives invalid_argument, ObjectScope
    // runtime_error.
    try {
        MUI::Root root(nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "MUI::Root::Root(const Object*) mui object is nullptr!");
    }
    try {
        MUI::ObjectScope scope(nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MUI::ObjectScope::ObjectScope(Object*) nullptr Object!");
    }
}

TEST_F(Core, CreationFailuresThrowWithTheClassName)
{
    // Makes the next creation of this class return null, which muiObject has to turn into an
    // exception.
    sim::Driver().failNext("new", MUIC_Text);
    try {
        MUI::muiObject(MUIC_Text, {});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Object* MUI::muiObject(const string&, const std::vector<AOS::TagItemObject>&) "
                     "MUI_NewObjectA(Text.mui) returned nullptr");
    }
    // A custom class whose superclass refuses the tags (a null group child).
    try {
        // The tag is made by hand because GroupBuilder would leave out a null child and the group
        // would then be created.
        MUI::amccObject("NullChildGroup", MUIC_Group, {AOS::TagItemObject(MUIA_Group_Child, nullptr)}, 0,
                        nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Object* MUI::amccObject(const string&, const string&, const std::vector<AOS::TagItemObject>&, "
                     "long unsigned int, const void*) NewObjectA(Group.mui) returned nullptr");
    }
    // Same class name without the bad tag: the creation works, so the earlier failure came from
    // the tag and has not spoiled the name.
    Object* obj = MUI::amccObject("NullChildGroup", MUIC_Group, {}, 0, nullptr);
    EXPECT_TRUE(MUI::isInstanceOf(obj, MUIC_Group));
    // The object goes before the registry is cleared, since deleting a class that still has
    // objects is recorded as an error. This fixture does not clear the registry itself.
    MUI_DisposeObject(obj);
    MUI::CustomClassManagerCore::instance().clear();
}

TEST_F(Core, InstanceTestAndWrapperCopies)
{
    MUI::ObjectScope list(MUI_NewObject(MUIC_List));
    EXPECT_TRUE(MUI::isInstanceOf(list.object(), MUIC_Area));
    EXPECT_TRUE(MUI::isInstanceOf(list.object(), MUIC_List));
    EXPECT_FALSE(MUI::isInstanceOf(list.object(), MUIC_Window));
    // A null object is answered with false and does not throw.
    EXPECT_FALSE(MUI::isInstanceOf(nullptr, MUIC_Area));

    MUI::ObjectScope owned(MUI_NewObject(MUIC_Text));
    {
        // Copies share one object pointer. Both wrappers end with this block, and the read after
        // it shows that they do not own the object.
        MUI::Text original(owned.object());
        MUI::Text copy = original;
        EXPECT_EQ(copy.object(), original.object());
    }
    EXPECT_EQ(word(owned.object(), MUIA_Version), 20u);  // still alive
}

TEST_F(Core, RGBColorConversions)
{
    const MUI::RGBColor colour(0x0012AB34u);
    EXPECT_EQ(colour, MUI::RGBColor(0x12, 0xAB, 0x34));
    EXPECT_EQ(colour.toULONG(), 0x0012AB34u);
    EXPECT_EQ(MUI::RGBColor::toMuiComponent(0x80), 0x80808080u);
    // Each word supplies its top byte: 0x12345678 gives 0x12, 0xABCDEF01 gives 0xAB and 0x34000000
    // gives 0x34. The lower 24 bits are dropped.
    const ULONG record[3] = {0x12345678u, 0xABCDEF01u, 0x34000000u};
    EXPECT_EQ(MUI::RGBColor(record), MUI::RGBColor(0x12, 0xAB, 0x34));
    EXPECT_EQ(MUI::RGBColor().toULONG(), 0u);
}

}  // namespace
