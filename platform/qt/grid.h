#pragma once
// The grid control of the input and result windows: a table of text cells without fixed rows or
// columns, worked through its current cell (Row, Col, Text) as the windows expect. The grid
// never edits a cell by itself: typed characters arrive as KeyPress and the window decides what
// the cell shows. Column widths are in twips.
#include <QTableWidget>

class Grid : public QTableWidget {
    Q_OBJECT
  public:
    Grid(int rows, int cols, QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }

    // The current cell. Setting Row or Col moves it (and emits RowColChange).
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);
    // Text of the current cell.
    QString Text() const;
    void SetText(const QString& text);

    void SetColWidth(int col, int twips);
    int ColWidth(int col) const; // twips
    // 0 left, 1 right, 2 centre, as the whole column's cells align.
    void SetColAlignment(int col, int alignment);
    int ColAlignment(int col) const;

    void SetBackColor(const QColor& colour);
    QColor BackColor() const;
    // Row height in pixels; the grid sizes itself to show every row and column.
    void SetRowHeight(int pixels);

  signals:
    // A character typed in the grid: its code (8 Backspace, 13 Enter); UTF-16 for others.
    void KeyPress(int keyAscii);
    // A key pressed, before the grid's own movement: the window system's key codes for the
    // arrows (37 left, 38 up, 39 right, 40 down) and Escape (27), Qt's key otherwise; shift 1
    // when Shift is down.
    void KeyDown(int keyCode, int shift);
    // The current cell moved to another cell.
    void RowColChange();
    // The grid lost the keyboard focus to another control of the program.
    void LostFocus(Qt::FocusReason reason);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QTableWidgetItem* cell(int row, int col) const;
    void fitSize();

    std::vector<int> alignments_;
};
