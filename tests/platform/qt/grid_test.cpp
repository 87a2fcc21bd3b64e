#include "platform/qt/grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {
void Press(Grid& grid, int key, const QString& text = QString(),
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&grid, &ev);
}
} // namespace

// Texts are written and read only through the current cell; moving it reports the move.
TEST(Grid, CellTextsGoThroughTheCurrentCell) {
    Grid grid(9, 3);
    EXPECT_EQ(grid.Rows(), 9);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    int moves = 0;
    QObject::connect(&grid, &Grid::RowColChange, [&] { ++moves; });
    grid.setCurrentCell(2, 1);
    grid.SetText("0.0435");
    grid.SetRow(8);
    grid.SetCol(2);
    grid.setCurrentCell(8, 2); // no move: nothing reported
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(grid.Text(), "");
    grid.setCurrentCell(2, 1);
    EXPECT_EQ(grid.Text(), "0.0435");
}

TEST(Grid, ColumnWidthInTwipsAndAlignment) {
    Grid grid(7, 3);
    grid.SetColAlignment(1, 1);
    grid.SetColWidth(1, 1440); // one inch
    EXPECT_EQ(grid.ColWidth(1), 1440);
    EXPECT_EQ(grid.ColAlignment(1), 1);
    EXPECT_EQ(grid.ColAlignment(0), 0);
    EXPECT_EQ(grid.ColAlignment(5), 0); // no such column
    grid.setCurrentCell(6, 1);
    EXPECT_TRUE(grid.currentItem()->textAlignment() & Qt::AlignRight);
}

struct KeyCase {
    int key;
    const char* text;
    int keyDown;  // code reported before the grid moves
    int keyPress; // character reported, -1 for none
};

// The grid never edits a cell itself: keys reach the window as KeyDown and KeyPress codes.
TEST(Grid, KeysArriveAsWindowCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Down, "", 40, -1},
        {Qt::Key_Up, "", 38, -1},
        {Qt::Key_Left, "", 37, -1},
        {Qt::Key_Right, "", 39, -1},
        {Qt::Key_Backspace, "\b", Qt::Key_Backspace, 8},
        {Qt::Key_Return, "\r", Qt::Key_Return, 13},
        {Qt::Key_Escape, "\x1b", 27, -1},
        {Qt::Key_5, "5", Qt::Key_5, '5'},
        {Qt::Key_Minus, "-", Qt::Key_Minus, '-'},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keyDown);
        Grid grid(3, 3);
        grid.setCurrentCell(1, 1);
        grid.SetText("12.00");
        std::vector<int> downs, presses;
        QObject::connect(&grid, &Grid::KeyDown, [&](int code, int) { downs.push_back(code); });
        QObject::connect(&grid, &Grid::KeyPress, [&](int key) { presses.push_back(key); });
        Press(grid, c.key, c.text);
        EXPECT_EQ(downs, std::vector<int>{c.keyDown});
        EXPECT_EQ(presses, c.keyPress < 0 ? std::vector<int>{} : std::vector<int>{c.keyPress});
        if (c.keyPress >= 0) {
            EXPECT_EQ(grid.Row(), 1); // a character does not move the cell
            EXPECT_EQ(grid.Col(), 1);
        }
        grid.setCurrentCell(1, 1);
        EXPECT_EQ(grid.Text(), "12.00");
    }
}
