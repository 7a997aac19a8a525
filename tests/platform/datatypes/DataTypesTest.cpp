/*
 * Checks that a file's type is found from its bytes and that objects are made for files that can
 * be read. Each test writes its files into a temporary directory.
 */
#include <gtest/gtest.h>

#include <proto/datatypes.h>
#include <proto/dos.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

// Gives 0 both when the lock fails and when no datatype is found; base then keeps its old value.
ULONG groupOf(const std::string& name, std::string* base = nullptr) {
    BPTR lock = Lock(name.c_str(), SHARED_LOCK);
    if (!lock) return 0;
    DataType* dt = ObtainDataTypeA(DTST_FILE, reinterpret_cast<APTR>(lock), nullptr);
    ULONG group = 0;
    if (dt) {
        group = dt->dtn_Header->dth_GroupID;
        // Copied into the string before the datatype is released.
        if (base) *base = dt->dtn_Header->dth_BaseName;
        ReleaseDataType(dt);
    }
    UnLock(lock);
    return group;
}

TEST(DataTypes, GroupAndNameComeFromTheFilesContents) {
    TemporaryDirectory dir;
    dir.write("notes", "Just some plain words.\nAnd a second line.\n");
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89};
    // The length is passed along because the data hold zero bytes, which would end a C string
    // early.
    dir.write("picture.bin", std::string(reinterpret_cast<const char*>(png), sizeof png));
    std::string base;
    EXPECT_EQ(groupOf(dir.platformPath() + "/notes", &base), GID_TEXT);
    EXPECT_EQ(base, "ascii");
    EXPECT_EQ(groupOf(dir.platformPath() + "/picture.bin", &base), GID_PICTURE);
    EXPECT_EQ(base, "png");
    EXPECT_EQ(groupOf(dir.platformPath()), 0u) << "a drawer has no datatype";
    EXPECT_EQ(ObtainDataTypeA(DTST_FILE, nullptr, nullptr), nullptr);
}

TEST(DataTypes, ObjectsForReadableFilesOnly) {
    TemporaryDirectory dir;
    dir.write("a.txt", "text\n");
    // The temporary path lives until the call has returned.
    Object* o = NewDTObjectA(const_cast<char*>((dir.platformPath() + "/a.txt").c_str()), nullptr);
    EXPECT_NE(o, nullptr);
    DisposeDTObject(o);
    EXPECT_EQ(NewDTObjectA(const_cast<char*>((dir.platformPath() + "/none").c_str()), nullptr), nullptr);
}

}  // namespace
