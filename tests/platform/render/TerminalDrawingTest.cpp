// The terminal gadget's screen drawn in its box: text in the fixed font,
// SGR colours, and the cursor as an inverted cell.

#include <gtest/gtest.h>

#include <libraries/mui_terminal.h>

#include "RenderFixture.h"

namespace {

class TerminalDrawingTest : public RenderTest {
protected:
    // Pixels of the box's region that are not the terminal's background.
    int inked(const sim::Picture &pic, LONG x, LONG y, LONG w, LONG h, uint32_t colour = 0)
    {
        const LONG bar = renderer.menuBarHeight(window);
        const sim::Box b = inspector.box(root);
        const uint32_t background = pic.at(b.left + b.width - 8, b.top + b.height - 8 + bar) & 0xffffff;
        int n = 0;
        for (LONG py = y; py < y + h; ++py) {
            for (LONG px = x; px < x + w; ++px) {
                const uint32_t p = pic.at(px, py + bar) & 0xffffff;
                n += colour ? (p == colour) : (p != background);
            }
        }
        return n;
    }
};

TEST_F(TerminalDrawingTest, TheScreenShowsItsTextColoursAndCursor)
{
    Object *terminal = MUI_NewObject(MUIC_PowerTerm);
    open({terminal});
    const sim::Box b = inspector.box(terminal);
    const LONG cellH = b.height / 24;
    const LONG left = b.left + 4;
    const LONG top = b.top + 4;

    const sim::Picture empty = renderer.picture(window);
    EXPECT_EQ(inked(empty, left + 20, top + cellH * 2, 200, cellH * 3), 0) << "an empty screen";

    const std::string text = "hello\n\x1b[31mred\x1b[0m\n";
    DoMethod(terminal, MUIM_Terminal_Write, text.c_str(), text.size());
    const sim::Picture pic = renderer.picture(window);
    EXPECT_GT(inked(pic, left, top, 60, cellH), 20) << "the first row's text";
    EXPECT_GT(inked(pic, left, top + cellH, 60, cellH, 0xbf0000), 5) << "red text on the second row";
    // The cursor stands at the start of the third row: an inverted cell.
    EXPECT_GT(inked(pic, left, top + 2 * cellH, 4, cellH), 4 * cellH / 2);
    EXPECT_EQ(inked(pic, left + 20, top + 2 * cellH, 4, cellH), 0) << "beside the cursor";
}

// Once laid out, the gadget reports the cell it draws: the cursor's
// inverted cell lies where column and row times the cell size put it, also
// far from the top-left corner, and the cells fill the box.
TEST_F(TerminalDrawingTest, TheCellSizeIsTheCellDrawn)
{
    Object *terminal = MUI_NewObject(MUIC_PowerTerm);
    open({terminal});
    (void)renderer.picture(window);  // laid out
    const LONG cellW = getLong(terminal, MUIA_Terminal_CellWidth);
    const LONG cellH = getLong(terminal, MUIA_Terminal_CellHeight);
    ASSERT_GT(cellW, 0);
    ASSERT_GT(cellH, 0);
    const LONG columns = getLong(terminal, MUIA_Terminal_Columns);
    const LONG rows = getLong(terminal, MUIA_Terminal_Rows);
    const LONG left = _mleft(terminal);
    const LONG top = _mtop(terminal);
    EXPECT_EQ(columns, _mwidth(terminal) / cellW);
    EXPECT_EQ(rows, _mheight(terminal) / cellH);

    const std::string place = "\x1b[" + std::to_string(rows) + ";" + std::to_string(columns - 1) + "H";
    DoMethod(terminal, MUIM_Terminal_Write, place.c_str(), place.size());
    const sim::Picture pic = renderer.picture(window);
    const LONG x = left + cellW * (columns - 2);
    const LONG y = top + cellH * (rows - 1);
    EXPECT_GT(inked(pic, x + 1, y + 1, cellW - 2, cellH - 2), (cellW - 2) * (cellH - 2) * 3 / 4) << "the cursor's cell";
    EXPECT_EQ(inked(pic, x - cellW + 1, y + 1, cellW - 2, cellH - 2), 0) << "the cell before it";
    EXPECT_EQ(inked(pic, x + cellW + 1, y + 1, cellW - 2, cellH - 2), 0) << "the cell after it";
}

}  // namespace
