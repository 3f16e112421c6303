#pragma once
// What the Modbus link tables share: a grid whose edits reach their owner,
// the element areas of the model, and the parsing of element and number
// cells with the refusals the tables show.

#include "sysblock/SysBlockPage.h"
#include "tables/grid/TableView.h"

#include <functional>
#include <optional>
#include <string>

class IHWLexer;

// A table whose cell checks and editable cells are its owner's.
class CLinkTable : public CTableView {
public:
    std::function<bool(int row, int col)> fnEditable;
    std::function<void(int row, int col)> fnChanged;
    std::function<bool(int id)> fnCommand;

    bool IsCellEditable(int row, int col) override { return row > 0 && col > 0 && (!fnEditable || fnEditable(row, col)); }
    void CheckCell(int row, int col) override
    {
        if (fnChanged)
            fnChanged(row, col);
    }
    bool OnCommand(int id) override { return (fnCommand && fnCommand(id)) || CTableView::OnCommand(id); }
};

// The first and last number of an element area; without a reader that knows
// the area, the numbers a word holds.
struct structAreaRange {
    long nFirst = 0;
    long nLast = 0xFFFF;
};
structAreaRange g_fAreaRange(IHWLexer* hardware, const char* area);

// "D100" (any case, blanks around): the letter and a number within the area.
// A text of fewer than two characters gives 62785; another letter or a
// number outside the area 62843 with the text, the letter and the area.
std::optional<structPageError> g_fParseElementCell(const std::string& text, char letter,
                                                   const structAreaRange& area, long& value);
// A cell's text without the blanks around it.
std::string g_fTrimmedCell(const std::string& text);
// A number (its whole part) within a range, else 62745 with the range.
std::optional<structPageError> g_fParseNumberCell(const std::string& text, long low, long high, long& value);

// Sets up a link grid: 33 rows (the header and rows "0" to "31"), titles, widths.
void g_fSetUpLinkGrid(CGridModel& grid, const std::string& titles, std::initializer_list<int> widths);
