// Attributes the program sets that change what a person sees: fixed sizes,
// phantom frames, made labels, texts that keep their room or their end,
// colour backgrounds, tab stops and empty picture specs, read from the
// boxes and the pictures of headless windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "support/SourcePath.hpp"

// A named namespace: the unity build puts this file beside others with
// pixel helpers of the same names.
namespace attribute_effects {

struct Rgb8 {
    int r, g, b;
};

Rgb8 rgbOf(uint32_t px)
{
    return Rgb8 {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
}

bool near(uint32_t px, Rgb8 want, int tolerance = 3)
{
    const Rgb8 c = rgbOf(px);
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

bool dark(uint32_t px)
{
    const Rgb8 c = rgbOf(px);
    return c.r < 100 && c.g < 100 && c.b < 100;
}

const Rgb8 windowGrey {217, 217, 217};

// The dark pixels of a picture within x0 <= x < x1 and the box's rows.
int darkIn(const sim::Picture &pic, const sim::Box &box, int x0, int x1)
{
    int n = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += dark(pic.at(x, y));
        }
    }
    return n;
}

std::string dataFile(const std::string &name)
{
    return (sourceFile(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data" / name).string();
}

class AttributeEffects : public RenderTest {
protected:
    sim::Box innerBox(Object *obj) const
    {
        const LONG left = getLong(obj, MUIA_InnerLeft);
        const LONG top = getLong(obj, MUIA_InnerTop);
        return sim::Box {left, top, getLong(obj, MUIA_InnerRight) - left + 1, getLong(obj, MUIA_InnerBottom) - top + 1};
    }

    // Each row's text as shown (a Floattext has one column).
    std::vector<std::string> lines(Object *list) const
    {
        std::vector<std::string> out;
        for (const auto &row : inspector.rows(list)) {
            out.push_back(row.empty() ? std::string() : row.front());
        }
        return out;
    }

    void close()
    {
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
};

// An image button of a fixed 12 by 12 (the output log's buttons, the
// status bar's gear) is 12 by 12 inside its frame, which comes around it,
// and shows its whole picture.
TEST_F(AttributeEffects, FixedSizesAreInnerSizesAndTheFrameComesAround)
{
    const std::string file = dataFile("images/common/gear.12x12.png");
    const sim::Picture source = sim::readPicture(file);
    ASSERT_EQ(source.width, 12);
    const std::string spec = "5:" + file;
    Object *button = MUI_NewObject(MUIC_Image, MUIA_Image_Spec, spec.c_str(), MUIA_InputMode, MUIV_InputMode_RelVerify,
                                   MUIA_Frame, MUIV_Frame_Button, MUIA_Background, MUII_ButtonBack, MUIA_Weight, 0,
                                   MUIA_FixWidth, 12, MUIA_FixHeight, 12, MUIA_Image_FreeHoriz, TRUE,
                                   MUIA_Image_FreeVert, TRUE);
    Object *space = MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 30, MUIA_FixHeight, 10);  // no frame: as given
    open({button, space, rect()}, true);
    const sim::Box inner = innerBox(button);
    EXPECT_EQ(inner.width, 12);
    EXPECT_EQ(inner.height, 12);
    EXPECT_GT(inspector.box(button).width, 12);
    EXPECT_EQ(inspector.box(space).width, 30);
    EXPECT_EQ(inspector.box(space).height, 10);

    const sim::Picture pic = renderer.picture(window);
    int opaque = 0;
    int shown = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            if ((source.at(x, y) >> 24) == 0xff) {
                ++opaque;
                shown += (pic.at(inner.left + x, inner.top + y) & 0xffffff) == (source.at(x, y) & 0xffffff);
            }
        }
    }
    ASSERT_GT(opaque, 10);
    EXPECT_EQ(shown, opaque);
}

// A label with a field's frame and FramePhantomHoriz (the program's field
// labels), and made labels with the single or double frame flag, are as
// high as the button or field beside them, their text at the same height,
// and draw no frame and no button background.
TEST_F(AttributeEffects, PhantomFramesGiveTheirRoomAndDrawNothing)
{
    Object *phantom = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Name", MUIA_Frame, MUIV_Frame_String,
                                    MUIA_FramePhantomHoriz, TRUE, MUIA_Weight, 0);
    Object *nameField = MUI_NewObject(MUIC_String, MUIA_String_Contents, "Ann");
    Object *double_ = MUI_MakeObject(MUIO_Label, "Email", MUIO_Label_DoubleFrame);
    Object *emailField = MUI_NewObject(MUIC_String, MUIA_String_Contents, "ann@example.com");
    Object *single = MUI_MakeObject(MUIO_Label, "Go", MUIO_Label_SingleFrame);
    Object *button = MUI_MakeObject(MUIO_Button, "Start");
    Object *grid = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 2, MUIA_Group_Child, phantom, MUIA_Group_Child,
                                 nameField, MUIA_Group_Child, double_, MUIA_Group_Child, emailField, MUIA_Group_Child,
                                 single, MUIA_Group_Child, button);
    open({grid});
    const sim::Picture pic = renderer.picture(window);
    const struct {
        const char *name;
        Object *label, *beside;
    } rows[] = {{"phantom", phantom, nameField}, {"double", double_, emailField}, {"single", single, button}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const sim::Box b = inspector.box(row.label);
        EXPECT_EQ(b.height, inspector.box(row.beside).height);
        EXPECT_EQ(innerBox(row.label).top, innerBox(row.beside).top);
        EXPECT_EQ(innerBox(row.label).height, innerBox(row.beside).height);
        int framed = 0;
        for (int x = b.left; x < b.left + b.width; ++x) {
            framed += !near(pic.at(x, b.top), windowGrey) + !near(pic.at(x, b.top + b.height - 1), windowGrey);
        }
        for (int y = b.top; y < b.top + b.height; ++y) {
            framed += !near(pic.at(b.left, y), windowGrey) + !near(pic.at(b.left + b.width - 1, y), windowGrey);
        }
        EXPECT_EQ(framed, 0) << "pixels of a frame around the label";
        EXPECT_TRUE(near(pic.at(b.left + 2, b.top + 2), windowGrey));
        EXPECT_GT(darkIn(pic, b, b.left, b.left + b.width), 10) << "its text";
    }
}

// A made label is as wide as its text and takes no share of the free room:
// beside a check mark in a wide row it stands right after the mark; labels
// in a column stand right (or left, or centred, as their flags say) in the
// column as wide as the widest; a grid of check marks and labels keeps its
// width and is centred between two spaces.
TEST_F(AttributeEffects, MadeLabelsAreAsWideAsTheirTextAndStandAsTheirFlagsSay)
{
    Object *mark = MUI_MakeObject(MUIO_Checkmark, 0);
    Object *label = MUI_MakeObject(MUIO_Label, "Include untracked", 0);
    open({mark, label, rect()}, true, 4);
    rootSize(600, renderer.limits(root).defHeight);
    EXPECT_EQ(inspector.box(label).left, inspector.box(mark).left + inspector.box(mark).width + 4);
    EXPECT_EQ(inspector.box(label).width, renderer.limits(label).defWidth);
    close();

    Object *shortRight = MUI_MakeObject(MUIO_Label, "Name", 0);
    Object *longRight = MUI_MakeObject(MUIO_Label, "Repository final path", 0);
    Object *left = MUI_MakeObject(MUIO_Label, "Left", MUIO_Label_LeftAligned);
    Object *centred = MUI_MakeObject(MUIO_Label, "Mid", MUIO_Label_Centered);
    Object *column = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 2, MUIA_Group_Child, shortRight, MUIA_Group_Child,
                                   MUI_NewObject(MUIC_String), MUIA_Group_Child, longRight, MUIA_Group_Child,
                                   MUI_NewObject(MUIC_String), MUIA_Group_Child, left, MUIA_Group_Child,
                                   MUI_NewObject(MUIC_String), MUIA_Group_Child, centred, MUIA_Group_Child,
                                   MUI_NewObject(MUIC_String));
    open({column});
    rootSize(600, renderer.limits(root).defHeight);
    EXPECT_EQ(inspector.box(longRight).width, renderer.limits(longRight).defWidth);
    const sim::Picture pic = renderer.picture(window);
    // The first and last columns of the label's box that hold text.
    const auto inked = [&pic](const sim::Box &b) {
        int first = b.width;
        int last = -1;
        for (int x = 0; x < b.width; ++x) {
            if (darkIn(pic, b, b.left + x, b.left + x + 1) > 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        return std::pair {first, b.width - 1 - last};
    };
    const sim::Box shortBox = inspector.box(shortRight);
    ASSERT_EQ(shortBox.width, inspector.box(longRight).width);
    EXPECT_LE(inked(shortBox).second, 3);
    EXPECT_GT(inked(shortBox).first, 30);
    EXPECT_LE(inked(inspector.box(left)).first, 3);
    EXPECT_GT(inked(inspector.box(left)).second, 30);
    const auto mid = inked(inspector.box(centred));
    EXPECT_LE(std::abs(mid.first - mid.second), 3);
    close();

    std::vector<Object *> cells;
    for (const char *text : {"Branch", "Changes", "Stashes"}) {
        cells.push_back(MUI_MakeObject(MUIO_Checkmark, 0));
        cells.push_back(MUI_MakeObject(MUIO_Label, text, MUIO_Label_LeftAligned));
    }
    Object *grid = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 2);
    for (Object *cell : cells) {
        DoMethod(grid, MUIM_Family_AddTail, cell);
    }
    open({MUI_MakeObject(MUIO_HSpace, 0), grid, MUI_MakeObject(MUIO_HSpace, 0)}, true);
    rootSize(600, renderer.limits(root).defHeight);
    const sim::Box g = inspector.box(grid);
    const sim::Box r = inspector.box(root);
    EXPECT_EQ(g.width, renderer.limits(grid).defWidth);
    EXPECT_LE(std::abs((g.left - r.left) - (r.left + r.width - g.left - g.width)), 1) << "the grid stands at " << g.left;
}

// A button's label and a label shown after their window's first layout
// (View Stash on a page that shows later) ask for the room of their text,
// where a status text shown then asks for none; a path given less room
// than it needs keeps its end in view, any other text its beginning.
TEST_F(AttributeEffects, LateButtonsKeepTheirRoomAndPathsTheirEnd)
{
    Object *button = MUI_MakeObject(MUIO_Button, "View Stash");
    Object *label = MUI_MakeObject(MUIO_Label, "Include untracked", 0);
    Object *status = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Working on something long");
    for (Object *o : {button, label, status}) {
        SetAttrs(o, MUIA_ShowMe, FALSE);
    }
    open({MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Ready"), button, label, status, rect()}, true);
    ASSERT_TRUE(renderer.resize(window, 1, 1));
    for (Object *o : {button, label, status}) {
        SetAttrs(o, MUIA_ShowMe, TRUE);
    }
    ASSERT_TRUE(renderer.resize(window, 1, 1));
    for (Object *o : {button, label}) {
        EXPECT_EQ(renderer.limits(o).minWidth, renderer.limits(o).defWidth);
        EXPECT_EQ(inspector.box(o).width, renderer.limits(o).defWidth);
    }
    EXPECT_LT(inspector.box(status).width, renderer.limits(status).defWidth);
    close();

    // The same characters as a path and, with a blank after the colon, as
    // a sentence: dots first, wide letters at the end.
    const std::string thin(60, '.');
    const std::string path = "Work:" + thin + "/WWWWWWWW";
    const std::string sentence = "Work: " + thin + "/WWWWWWWW";
    Object *pathText = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, path.c_str(), MUIA_FixWidth, 150);
    Object *sentenceText = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, sentence.c_str(), MUIA_FixWidth, 150);
    open({pathText, sentenceText, rect()}, false, 4);
    const sim::Picture pic = renderer.picture(window);
    const auto endInk = [&pic](const sim::Box &b) { return darkIn(pic, b, b.left + b.width - 40, b.left + b.width); };
    const sim::Box pb = inspector.box(pathText);
    const sim::Box sb = inspector.box(sentenceText);
    ASSERT_EQ(pb.width, 150);
    EXPECT_GT(endInk(pb), 2 * endInk(sb)) << "the path's wide end letters are not in view";
    EXPECT_GT(darkIn(pic, sb, sb.left, sb.left + 20), darkIn(pic, pb, pb.left, pb.left + 20))
        << "the sentence's beginning is not in view";
}

// A background given as the text "2:rrrrrrrr,gggggggg,bbbbbbbb" is that
// colour (each component's top byte), also behind a text of the group
// drawn again alone; the colour written three times as RRGGBB is that one.
TEST_F(AttributeEffects, BackgroundTextsAreColours)
{
    Object *text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "About");
    Object *about = MUI_NewObject(MUIC_Group, MUIA_Background, "2:f0f0f0f0,babababa,33333333", MUIA_Group_Child, text,
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 20));
    Object *header = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Deleted", MUIA_Background,
                                   "2:550000,550000,550000", MUIA_Frame, MUIV_Frame_Group);
    open({about, header}, false, 4);
    sim::Picture pic = renderer.picture(window);
    const sim::Box a = inspector.box(about);
    EXPECT_TRUE(near(pic.at(a.left + a.width - 2, a.top + a.height - 2), {0xf0, 0xba, 0x33}));
    const sim::Box h = innerBox(header);
    EXPECT_TRUE(near(pic.at(h.left + h.width - 2, h.top + 1), {0x55, 0x00, 0x00}));

    SetAttrs(text, MUIA_Text_Contents, "Ab");
    pic = renderer.picture(window);
    const sim::Box t = inspector.box(text);
    EXPECT_TRUE(near(pic.at(t.left + t.width - 2, t.top + 1), {0xf0, 0xba, 0x33}));
}

// A Floattext's tabs stop every TabSize columns (8 unless told), escapes
// taking no column; a new TabSize lays the text out again.
TEST_F(AttributeEffects, FloattextTabsStopEveryTabSizeColumns)
{
    Object *four = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, "if\tx\n\tint a;\n\033bab\033n\tc",
                                 MUIA_Floattext_TabSize, 4);
    Object *eight = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, "if\tx");
    open({four, eight});
    EXPECT_EQ(lines(four), (std::vector<std::string> {"if  x", "    int a;", "\033bab\033n  c"}));
    EXPECT_EQ(lines(eight), (std::vector<std::string> {"if      x"}));
    SetAttrs(eight, MUIA_Floattext_TabSize, 2);
    EXPECT_EQ(lines(eight), (std::vector<std::string> {"if  x"}));
}

// An image whose spec is "5:" with no path (a host logo for a host that
// has none) draws nothing in the room it is given.
TEST_F(AttributeEffects, AnEmptyFileSpecDrawsNothing)
{
    Object *logo = MUI_NewObject(MUIC_Image, MUIA_Image_Spec, "5:", MUIA_FixWidth, 24, MUIA_FixHeight, 24);
    open({logo, rect()}, true);
    const sim::Box b = inspector.box(logo);
    ASSERT_EQ(b.width, 24);
    const sim::Picture pic = renderer.picture(window);
    int drawn = 0;
    for (int y = b.top; y < b.top + b.height; ++y) {
        for (int x = b.left; x < b.left + b.width; ++x) {
            drawn += !near(pic.at(x, y), windowGrey);
        }
    }
    EXPECT_EQ(drawn, 0);
}

}  // namespace attribute_effects
