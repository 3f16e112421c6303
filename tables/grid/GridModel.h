#pragma once
// CGridModel: the cells of one table grid, without widgets. Row 0 is the
// fixed title row and column 0 the fixed row-header column; data rows are 1
// to Rows() - 1 and data columns 1 to Cols() - 1. Besides the texts it keeps
// what the tables set on their grid: column widths (twips), hidden columns,
// choice lists, per-cell display settings, a marked flag per row, the
// current cell and the far corner of the selection, the selection mode, the
// visible rows the view reports, and sorting of a row range by one column.
//
// The Qt view (tables/gridview) shows a model and tells it what the user
// did; a listener hears of every change so the view can follow.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Display settings of a cell. Colours are 0xRRGGBB; a colour flag off keeps the grid's own.
struct structGridCellStyle {
    enum EnumAlign { ALIGN_DEFAULT = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3 };
    int nAlign = ALIGN_DEFAULT;
    bool bHasTextColor = false;
    uint32_t clrText = 0;
    bool bHasBackColor = false;
    uint32_t clrBack = 0;
    bool bBold = false;
    bool bUnderline = false;
    // A small picture before the text (the monitor table's force markers: 1 to 4); 0 none.
    int nPicture = 0;
    bool operator==(const structGridCellStyle&) const = default;
};

enum EnumGridSelectionMode { GRID_SELECT_CELLS = 0, GRID_SELECT_ROWS = 1 };
enum EnumGridSort { GRID_SORT_ASCENDING = 0, GRID_SORT_DESCENDING = 1, GRID_SORT_CUSTOM = 2 };

// What a view hears of its model.
class IGridListener {
public:
    virtual ~IGridListener() = default;
    // Rows or columns were added, removed or moved, or the columns' set-up changed.
    virtual void OnGridLayoutChanged() = 0;
    virtual void OnGridCellChanged(int row, int col) = 0;
    // The current cell, the selection, its mode or the row marks changed.
    virtual void OnGridSelectionChanged() = 0;
    // The model asks that the row be scrolled into view.
    virtual void OnGridShowRow(int row) = 0;
};

class CGridModel {
public:
    // Compares the texts of two rows in the sort column: < 0, 0, > 0.
    using CompareFn = std::function<int(const std::string& first, const std::string& second)>;

    CGridModel();

    // ---- size ----
    int Rows() const { return static_cast<int>(m_rows.size()); }
    int Cols() const { return m_nCols; }
    // At least one row and one column stay (the fixed ones).
    void SetRows(int rows);
    void SetCols(int cols);
    // An empty row before row (1 <= row <= Rows()); false outside.
    bool InsertRow(int row);
    // Removes a data row (1 <= row < Rows()); false outside.
    bool RemoveRow(int row);
    void AppendRows(int count);

    // ---- texts ----
    // "" outside the grid.
    const std::string& Text(int row, int col) const;
    // False outside the grid.
    bool SetText(int row, int col, const std::string& text);
    // The number at the start of the text (0 when there is none), as the grid reads a cell's value.
    double Value(int row, int col) const;
    // Every title at once, each after a vertical bar: "|地址|名称|注释". Sets the column count.
    void SetTitles(const std::string& titles);
    std::string Titles() const;

    // ---- columns ----
    int ColWidth(int col) const;          // twips
    void SetColWidth(int col, int twips);
    bool IsColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    // The choices of a column's drop-down list, joined by vertical bars ("" none;
    // "..." an edit button).
    const std::string& ComboList(int col) const;
    void SetComboList(int col, const std::string& list);
    std::vector<std::string> Choices(int col) const;
    // The longest text the in-cell editor takes in the column (0 no limit).
    int MaxEditLength(int col) const;
    void SetMaxEditLength(int col, int length);

    // ---- display ----
    const structGridCellStyle& CellStyle(int row, int col) const;
    // Sets the style of every cell of the rectangle (corners in any order, clamped).
    void SetCellStyle(int row1, int col1, int row2, int col2, const structGridCellStyle& style);
    void SetCellTextColor(int row, int col, uint32_t color);
    std::string m_strFontName = "宋体";
    uint32_t m_clrBack = 0xC4E4FF;    // RGB(196, 228, 255)
    uint32_t m_clrText = 0x000000;

    // ---- current cell and selection ----
    int Row() const { return m_nRow; }
    int Col() const { return m_nCol; }
    int RowSel() const { return m_nRowSel; }
    int ColSel() const { return m_nColSel; }
    // The current cell; the selection collapses to it. Clamped into the grid.
    void SetCurrent(int row, int col);
    // Current cell (row1, col1), far corner (row2, col2). Clamped into the grid.
    void Select(int row1, int col1, int row2, int col2);
    void SetSelectionEnd(int row2, int col2);
    // The selection, each pair ascending.
    void GetSelection(int& top, int& bottom, int& left, int& right) const;
    bool IsSelected(int row, int col) const;
    EnumGridSelectionMode SelectionMode() const { return m_eSelectionMode; }
    void SetSelectionMode(EnumGridSelectionMode mode);
    bool IsRowMarked(int row) const;
    void SetRowMarked(int row, bool marked);
    void ClearRowMarks();
    // A merged row shows each run of equal neighbouring texts (columns 1 and
    // up) as one cell across them, as the usage table's count row does.
    bool IsRowMerged(int row) const;
    void SetRowMerged(int row, bool merged);

    // ---- visible rows (the view reports them) ----
    int TopRow() const { return m_nTopRow; }
    int BottomRow() const { return m_nBottomRow; }
    void SetVisibleRows(int top, int bottom);
    // Asks the view to scroll the row into view.
    void ShowRow(int row);

    // ---- sorting ----
    // Sorts rows top..bottom (whole rows move, with their styles and marks) by
    // the texts of column col: ascending or descending byte order, or the
    // compare function. Stable: equal rows keep their order.
    void Sort(int top, int bottom, int col, EnumGridSort mode, const CompareFn& compare = {});

    void SetListener(IGridListener* listener) { m_pListener = listener; }
    IGridListener* Listener() const { return m_pListener; }

private:
    struct structCell {
        std::string strText;
        structGridCellStyle style;
    };
    struct structRow {
        std::vector<structCell> cells;
        bool bMarked = false;
        bool bMerged = false;
    };
    struct structColumn {
        int nWidth = 1000;
        bool bHidden = false;
        std::string strComboList;
        int nMaxLength = 0;
    };

    bool inGrid(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < m_nCols; }
    void clampSelection();
    void layoutChanged();
    void selectionChanged();

    std::vector<structRow> m_rows;
    std::vector<structColumn> m_cols;
    int m_nCols = 1;
    int m_nRow = 0, m_nCol = 0, m_nRowSel = 0, m_nColSel = 0;
    EnumGridSelectionMode m_eSelectionMode = GRID_SELECT_CELLS;
    int m_nTopRow = 1, m_nBottomRow = 1;
    IGridListener* m_pListener = nullptr;
};
