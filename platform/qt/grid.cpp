/*
 * Wraps QTableWidget as a fixed-size, read-only grid in which every in-range cell has an item from
 * construction on, so the current cell's text can always be read and written. The constructor and
 * SetRows call cell() for every cell, and cell() creates any missing item with its column's stored
 * alignment. Every change of size (rows, column widths, row height) ends in fitSize, which fixes
 * the widget to exactly its columns and rows plus the frame, because the scroll bars are off. Key
 * presses become KeyDown and KeyPress signals before the table's own navigation, and real moves of
 * the current cell become RowColChange.
 */
#include "platform/qt/grid.h"

#include "platform/qt/form.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

Grid::Grid(int rows, int cols, QWidget* parent) : QTableWidget(rows, cols, parent) {
    // alignments_ must be sized before cell() runs below, because cell() indexes it by column;
    // every column starts at code 0, left.
    alignments_.assign(static_cast<size_t>(cols), 0);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Creates every item now so Text and SetText find one on any current cell; with 0 rows or
    // columns the loops do nothing.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cell(r, c);
    // With 0 rows or columns there is no such cell and Qt leaves no current cell; Row and Col then
    // report 0.
    setCurrentCell(0, 0);
    // Connected after setCurrentCell(0, 0), so construction itself emits no RowColChange.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                // Notifications that report the same cell are dropped, so only a real move reaches
                // the window.
                if (row != oldRow || col != oldCol) emit RowColChange();
            });
    fitSize();
}

QTableWidgetItem* Grid::cell(int row, int col) const {
    // cell() is const so that const readers such as Text can still create a missing item on
    // demand.
    auto* self = const_cast<Grid*>(this);
    QTableWidgetItem* it = item(row, col);
    // Out-of-range coordinates create nothing and return what item() gave; the bounds check also
    // keeps the alignments_ index in range.
    if (!it && row >= 0 && col >= 0 && row < rowCount() && col < columnCount()) {
        it = new QTableWidgetItem();
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Alignment code 1 is right and 2 is centre; any other value, such as 7, falls to left.
        const int a = alignments_[static_cast<size_t>(col)];
        it->setTextAlignment(Qt::AlignVCenter | (a == 1   ? Qt::AlignRight
                                                 : a == 2 ? Qt::AlignHCenter
                                                          : Qt::AlignLeft));
        self->setItem(row, col, it);
    }
    return it;
}

// Shrinking drops rows. Growing creates items only for the new rows, because item() already finds
// the existing ones and leaves them as they are.
void Grid::SetRows(int rows) {
    setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            cell(r, c);
    fitSize();
}

int Grid::Row() const {
    // currentRow() is -1 when no cell is current; it is clamped to 0 so callers always get an
    // index that is valid on a non-empty grid.
    return std::max(currentRow(), 0);
}
int Grid::Col() const {
    return std::max(currentColumn(), 0);
}
// Keeps the column and changes only the row; currentCellChanged then emits RowColChange if the
// cell really moved.
void Grid::SetRow(int row) {
    setCurrentCell(row, Col());
}
void Grid::SetCol(int col) {
    setCurrentCell(Row(), col);
}

QString Grid::Text() const {
    QTableWidgetItem* it = cell(Row(), Col());
    // cell() returns null only for an out-of-range current cell, as on a grid with no rows; the
    // text is then empty.
    return it ? it->text() : QString();
}

void Grid::SetText(const QString& text) {
    if (QTableWidgetItem* it = cell(Row(), Col())) it->setText(text);
}

void Grid::SetColWidth(int col, int twips) {
    // Qt keeps widths in pixels, so the twips are converted, and the widget is refitted to the new
    // total width.
    setColumnWidth(col, TwipsToPixels(twips));
    fitSize();
}

int Grid::ColWidth(int col) const {
    return PixelsToTwips(columnWidth(col));
}

void Grid::SetColAlignment(int col, int alignment) {
    // An out-of-range column is ignored, which keeps alignments_ in step with the columns.
    if (col < 0 || col >= columnCount()) return;
    alignments_[static_cast<size_t>(col)] = alignment;
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    // Realigns the items that already exist; items created later take the stored code in cell().
    for (int r = 0; r < rowCount(); ++r)
        cell(r, col)->setTextAlignment(Qt::AlignVCenter | h);
}

int Grid::ColAlignment(int col) const {
    // Reads the stored code, not the items; an out-of-range column gives 0.
    return col >= 0 && col < columnCount() ? alignments_[static_cast<size_t>(col)] : 0;
}

void Grid::SetBackColor(const QColor& colour) {
    QPalette p = palette();
    // Base is the palette role painted behind the item cells.
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

QColor Grid::BackColor() const {
    return palette().color(QPalette::Base);
}

void Grid::SetRowHeight(int pixels) {
    // The minimum section size is lowered first so that a small pixel height is not held up by the
    // header's minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
    fitSize();
}

// With scroll bars off, the widget must show every cell. Width is two frame widths plus all column
// widths: a frame of 1 and three 69-pixel columns give 2 + 207 = 209. The headers are hidden and
// add nothing.
void Grid::fitSize() {
    int w = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c)
        w += columnWidth(c);
    int h = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    setFixedSize(w, h);
}

namespace {
// Arrows and Escape map to the window system's codes; any other key passes on as Qt's own key
// value.
int WindowsKeyCode(int key) {
    switch (key) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Escape:
        return 27;
    default:
        return key;
    }
}
} // namespace

void Grid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // KeyDown goes out for every key, before any KeyPress and before the table moves the current
    // cell.
    emit KeyDown(WindowsKeyCode(key), (event->modifiers() & Qt::ShiftModifier) ? 1 : 0);
    // Backspace and Enter are reported as characters 8 and 13 and consumed, so the table never
    // acts on them.
    if (key == Qt::Key_Backspace) {
        emit KeyPress(8);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit KeyPress(13);
        return;
    }
    const QString text = event->text();
    // Ctrl and Alt combinations are shortcuts, not typing, so they go to the table.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // A single printable character goes out as its UTF-16 code and is consumed: 'a' gives 97.
    if (!command && text.size() == 1 && text[0].isPrint()) {
        emit KeyPress(text[0].unicode());
        return;
    }
    // Arrows, Tab, Home and the like reach QTableWidget, which may move the current cell and so
    // emit RowColChange.
    QTableWidget::keyPressEvent(event);
}

void Grid::focusOutEvent(QFocusEvent* event) {
    // The base handler runs first so the table's focus state is updated before any listener
    // reacts.
    QTableWidget::focusOutEvent(event);
    // A menu opening or another program taking the focus leaves the edit as it is.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit LostFocus(event->reason());
}
