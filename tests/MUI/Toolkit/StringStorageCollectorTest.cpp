/*
 * Checks how the collector keeps C strings alive for MUI objects. Texts for an object not yet made
 * are added under an id, then handed to the object by FinalizeObject or dropped by Invalidate;
 * either call ends the id's entry. For an object that exists already, store() keeps the text
 * directly. The collector is one instance shared by the tests, so expected messages are built from
 * the ids it gave out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "MUI/StringStorageCollector.hpp"
#include "MuiFixture.h"

namespace {

// The collector throws a pointer to a new runtime_error; the catcher owns it.
template <typename F>
std::string failureOf(F&& f)
{
    try {
        f();
    } catch (std::runtime_error* e) {
        // The message is copied into the returned string before owned deletes the exception.
        std::unique_ptr<std::runtime_error> owned(e);
        return owned->what();
    }
    return "no failure";
}

using Collector = MuiTest;

TEST_F(Collector, AddAssignsIdsAndRefusesASecondTextForAnAttribute)
{
    auto& collector = StringStorageCollector::instance();
    ULONG first = 0;
    ULONG second = 0;
    // An id of 0 asks for a new one, which Add writes back through the reference; a later Add with
    // that id joins the same entry.
    const char* copy = collector.Add(first, MUIA_ShortHelp, "help");
    // Ids are counted for the whole run: whatever tests ran before, a new
    // object gets a new, non-zero id, one above the previous.
    EXPECT_NE(first, 0u);
    EXPECT_STREQ(copy, "help");
    collector.Add(second, MUIA_ShortHelp, "other");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(failureOf([&] { collector.Add(first, MUIA_ShortHelp, "again"); }),
              "String Storage Collector: Add(" + std::to_string(first) +
                  ",MUIA_ShortHelp,again) .. tagName for objectId already exists!");
    // The refusal concerns the pair of id and attribute: another attribute under the same id is
    // accepted, and the first copy stays readable.
    EXPECT_EQ(failureOf([&] { collector.Add(first, 0x80E0FFFEUL, "x"); }), "no failure");
    EXPECT_STREQ(copy, "help");
}

TEST_F(Collector, FinalizeMovesTheTextsToTheObjectOnce)
{
    auto& collector = StringStorageCollector::instance();
    ULONG id = 0;
    const char* help = collector.Add(id, MUIA_ShortHelp, "help");
    const char* spec = collector.Add(id, MUIA_Image_Spec, "5:file");
    // The object gets the collector's own copies, so it has to be made before its id is finalized
    // and its texts are read after.
    Object* obj = MUI_NewObject(MUIC_Image, MUIA_ShortHelp, help, MUIA_Image_Spec, spec);
    collector.FinalizeObject(id, obj);
    EXPECT_EQ(text(obj, MUIA_ShortHelp), "help");
    EXPECT_EQ(text(obj, MUIA_Image_Spec), "5:file");
    // The first call removed the entry, so the id is unknown now.
    EXPECT_EQ(failureOf([&] { collector.FinalizeObject(id, obj); }),
              "String Storage Collector: FinalizeObject(" + std::to_string(id) + ") .. map not found for objectId!");
    EXPECT_EQ(failureOf([&] { collector.FinalizeObject(0, obj); }),
              "String Storage Collector: FinalizeObject(0," + std::to_string(reinterpret_cast<std::uintptr_t>(obj)) +
                  ") .. objectId == 0 or object is nullptr!");
    // The id is unknown here too, yet the message is the one for a null object: the arguments are
    // checked before the entry is looked up.
    EXPECT_EQ(failureOf([&] { collector.FinalizeObject(id, nullptr); }),
              "String Storage Collector: FinalizeObject(" + std::to_string(id) +
                  ",0) .. objectId == 0 or object is nullptr!");
    MUI_DisposeObject(obj);
}

TEST_F(Collector, StoreKeepsTheReplacedTextForOneMoreStore)
{
    auto& collector = StringStorageCollector::instance();
    Object* obj = MUI_NewObject(MUIC_Text);
    const char* a = collector.store(obj, MUIA_ShortHelp, "a");
    const char* b = collector.store(obj, MUIA_ShortHelp, "b");
    // Both texts are read before the next store, which may end the life of "a".
    EXPECT_STREQ(a, "a");  // still valid until the next store
    EXPECT_STREQ(b, "b");
    const char* b2 = collector.store(obj, MUIA_FrameTitle, "b");
    // These are pointers, so the comparison is of addresses and not of the equal texts.
    EXPECT_NE(b, b2);  // a new copy for every call, even of an equal text
    const char* empty = collector.store(obj, MUIA_HelpNode, "");
    // An empty text still gives a readable string, not a null pointer.
    EXPECT_EQ(empty[0], '\0');
    MUI_DisposeObject(obj);
}

TEST_F(Collector, InvalidateDropsPendingTexts)
{
    auto& collector = StringStorageCollector::instance();
    ULONG id = 0;
    collector.Add(id, MUIA_ShortHelp, "never used");
    collector.Invalidate(id);
    // The first Invalidate removed the entry, so a second one fails; the id 0 has a message of its
    // own.
    EXPECT_EQ(failureOf([&] { collector.Invalidate(id); }),
              "String Storage Collector: Invalidate(" + std::to_string(id) + ") .. map not found for objectId!");
    EXPECT_EQ(failureOf([&] { collector.Invalidate(0); }), "String Storage Collector: Invalidate(0) .. objectId == 0!");
}

}  // namespace
