#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "support/TemporaryDirectory.hpp"

#include "RenderFixture.h"

// A picture escape inside a text names a host file: only a regular file of a
// bounded size is read, and nothing else may hold the drawing.
namespace {

using PictureEscape = RenderTest;

constexpr auto DrawLimit = std::chrono::seconds(20);

TEST_F(PictureEscape, OnlyRegularFilesAreReadAndNothingBlocks)
{
    TemporaryDirectory dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dir.makeDirectory("drawer");
    // Larger than any picture read, and no picture at all.
    const std::string huge = dir.file("huge.png");
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
        ::close(fd);
    }
    TemporaryDirectory pictures;
    const std::string png = pictures.file("button.png");
    open({MUI_MakeObject(MUIO_Button, "Picture")});
    ASSERT_TRUE(renderer.savePicture(window, png));
    const sim::Picture source = sim::readPicture(png);
    SetAttrs(window, MUIA_Window_Open, FALSE);
    MUI_DisposeObject(app);
    app = nullptr;

    const struct {
        std::string spec;
        bool drawn;  // the picture's own size, not the empty box's
    } cases[] = {
        {fifo, false},
        {dir.file("drawer"), false},
        {"/dev/zero", false},
        {"dev:zero", false},
        {huge, false},
        {png, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        const std::string contents = "\033I[5:" + c.spec + "]x";
        Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, contents.c_str());
        open({text});
        auto drawing = std::async(std::launch::async, [this] { return renderer.picture(window); });
        if (drawing.wait_for(DrawLimit) != std::future_status::ready) {
            // A reader waits in open(): a writer lets it go, so that the
            // test ends with the failure.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ADD_FAILURE() << "drawing blocked";
            if (writer >= 0) {
                ::close(writer);
            }
        }
        EXPECT_FALSE(drawing.get().empty());
        EXPECT_EQ(inspector.box(text).height >= source.height, c.drawn) << inspector.box(text).height;
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
}

}  // namespace
